/*
 * Turns an engine::OrganisationResult into the plain store::Results that the store writes.
 * resultFigures walks the organisation's buildings in order and asks engine::workLines for each
 * work's lines. workFigures and its helpers then copy the item, wage, material, asset, provision
 * and tax figures field by field. The management line comes first, under id 0, and each building
 * adds its works followed by its own total.
 */
#include "app/ResultFigures.h"

namespace {

store::ItemFigures itemFigures(const engine::Items& items) {
    return {items.amounts, items.total, items.tariff};
}

std::vector<store::ProvisionFigures>
provisionFigures(const std::vector<engine::ProvisionResult>& results) {
    std::vector<store::ProvisionFigures> figures;
    figures.reserve(results.size());
    for (const engine::ProvisionResult& r : results)
        figures.push_back({r.perYear, r.headcount, r.position, r.sum});
    return figures;
}

// Material and asset results are split into parallel vectors of equal length, so index i in the
// quantity (or norm percent) vector and in the sum vector belongs to the same result line; the
// fuel sums are taken as one vector.
store::WorkFigures workFigures(int id, const engine::LineResults& lines) {
    store::WorkFigures f;
    f.id = id;
    f.items = itemFigures(lines.items);
    f.wages.reserve(lines.wages.size());
    for (const engine::WageResult& r : lines.wages)
        f.wages.push_back(
            {r.labour, r.headcount, r.rate, r.wage, r.month, r.year, r.socialMonth, r.socialYear});
    for (const engine::MaterialResult& r : lines.materials) {
        f.materialQuantities.push_back(r.quantity);
        f.materialSums.push_back(r.sum);
    }
    f.fuelSums = lines.fuel;
    for (const engine::AssetResult& r : lines.assets) {
        f.assetNormPercents.push_back(r.normPercent);
        f.assetSums.push_back(r.sum);
    }
    f.tools = provisionFigures(lines.tools);
    f.protection = provisionFigures(lines.protection);
    f.vat = lines.nonOperating.vat;
    f.transport = lines.nonOperating.transport;
    f.property = lines.nonOperating.property;
    f.motorInsurance = lines.nonOperating.motorInsurance;
    f.profitVat = lines.deducted.vat;
    f.profitTax = lines.deducted.profitTax;
    return f;
}

} // namespace

store::Results resultFigures(const model::Organisation& organisation,
                             const engine::OrganisationResult& result) {
    store::Results figures;
    // Pushed before any building, so works[0] always carries id 0, and the building works follow
    // in the organisation's order.
    figures.works.push_back(workFigures(0, result.management));
    for (size_t b = 0; b < organisation.buildings.size(); ++b) {
        const model::Building& building = organisation.buildings[b];
        for (size_t w = 0; w < building.works.size(); ++w)
            figures.works.push_back(
                workFigures(building.works[w].id, engine::workLines(organisation, result, b, w)));
        // result.buildings is indexed by the same b as organisation.buildings, so the result must
        // hold one entry per building, in the same order.
        figures.buildings.push_back({building.id, itemFigures(result.buildings[b].total)});
    }
    return figures;
}
