#include "resources/db/TemplateRows.h"

#include <algorithm>
#include <stdexcept>

// The results of works 0 to 532, whose works the template does not hold.
// Works 1 to 266 and 267 to 532 are two like halves: the rows of work n and
// n + 266 are equal but for the sums of works 1 and 267. Work 0 carries no
// rates.

namespace {

constexpr int kHalf = 266;
constexpr int kLastWork = 2 * kHalf;
constexpr std::int64_t kFirstTaxKey = 5331;

struct Tax {
    const char* name;
    std::int64_t rate; // %
};

// The taxes of a work in the order they lie in its ot_nalogi block; the first
// four are also the four charges of ot_vneexpl, the first and the last the two
// taxes of ot_prib.
const Tax kTaxes[] = {
    {"НДС", 18},  {"Транспортный налог", 0}, {"Налог на имущество", 2},
    {"ОСАГО", 0}, {"Налог на прибыль", 20},
};
const Tax& kVat = kTaxes[0];
const Tax& kProfitTax = kTaxes[4];

// A value that departs from the regular rows: the row of work `jid` (and, in
// ot_nalogi, of the tax named `tax`) holds `value` in `column`.
struct Exception {
    int jid;
    const char* tax;
    const char* column;
    Value value;
};

std::size_t columnIndex(const Rows& rows, const std::string& column) {
    const auto it = std::find(rows.columns.begin(), rows.columns.end(), column);
    if (it == rows.columns.end())
        throw std::logic_error(rows.table + " has no column " + column);
    return static_cast<std::size_t>(it - rows.columns.begin());
}

void applyExceptions(Rows& rows, const std::vector<Exception>& exceptions) {
    const std::size_t jidColumn = columnIndex(rows, "jid");
    for (const Exception& exception : exceptions) {
        const Value jid = std::int64_t{exception.jid};
        const auto row =
            std::find_if(rows.values.begin(), rows.values.end(), [&](const auto& values) {
                return values[jidColumn] == jid &&
                       (!exception.tax ||
                        values[columnIndex(rows, "name")] == Value{std::string(exception.tax)});
            });
        if (row == rows.values.end())
            throw std::logic_error(rows.table + " has no row for work " +
                                   std::to_string(exception.jid));
        (*row)[columnIndex(rows, exception.column)] = exception.value;
    }
}

// Four charges, each with name, rate and sum; the fourth sum is the text "0"
// in a column without a type.
Rows nonOperatingExpenses() {
    Rows rows{"ot_vneexpl",
              {"id", "jid", "name1", "stavka1", "summa1", "name2", "stavka2", "summa2", "name3",
               "stavka3", "summa3", "name4", "stavka4", "summa4"},
              {}};
    for (std::int64_t jid = 0; jid <= kLastWork; ++jid)
        rows.values.push_back({jid, jid, kTaxes[0].name, kTaxes[0].rate, 0, kTaxes[1].name,
                               kTaxes[1].rate, 0, kTaxes[2].name, kTaxes[2].rate, 0, kTaxes[3].name,
                               kTaxes[3].rate, "0"});
    applyExceptions(rows, {
                              {0, nullptr, "stavka1", 0},
                              {0, nullptr, "stavka3", 0},
                              {1, nullptr, "summa1", 21181.2264},
                              {1, nullptr, "summa3", 100},
                              {267, nullptr, "summa1", 21001.2264},
                          });
    return rows;
}

Rows profitDeductions() {
    Rows rows{
        "ot_prib", {"id", "jid", "name1", "stavka1", "summa1", "name2", "stavka2", "summa2"}, {}};
    for (std::int64_t jid = 0; jid <= kLastWork; ++jid)
        rows.values.push_back(
            {jid, jid, kVat.name, kVat.rate, 0, kProfitTax.name, kProfitTax.rate, 0});
    std::vector<Exception> exceptions;
    for (const char* column : {"name1", "stavka1", "summa1", "name2", "stavka2", "summa2"})
        exceptions.push_back({0, nullptr, column, nullptr});
    exceptions.insert(exceptions.end(), {
                                            {1, nullptr, "summa1", 295.461515710582},
                                            {1, nullptr, "summa2", 328.290573011758},
                                            {267, nullptr, "summa1", 293.770229630734},
                                            {267, nullptr, "summa2", 326.411366256371},
                                        });
    applyExceptions(rows, exceptions);
    return rows;
}

// The works in the order their ot_nalogi blocks lie. The first half starts
// with 266, 265, 48 and 47; it goes on down to 1 and then from 264 down to 49.
// The second half repeats that order with 266 added, and work 0 comes last.
std::vector<int> taxBlockOrder() {
    std::vector<int> order{kHalf, kHalf - 1};
    for (int jid = 48; jid >= 1; --jid)
        order.push_back(jid);
    for (int jid = kHalf - 2; jid >= 49; --jid)
        order.push_back(jid);
    for (int i = 0; i < kHalf; ++i)
        order.push_back(order[i] + kHalf);
    order.push_back(0);
    return order;
}

// One row per tax of a work, in blocks of five consecutive keys. The sums of
// works 1 and 267 are those of ot_vneexpl and ot_prib: VAT is the sum of the
// two VAT sums, property tax and profit tax are taken over as they are.
Rows taxes() {
    Rows rows{"ot_nalogi", {"id", "jid", "name", "stavka", "summa"}, {}};
    std::int64_t key = kFirstTaxKey;
    for (const int jid : taxBlockOrder())
        for (const Tax& tax : kTaxes)
            rows.values.push_back({key++, std::int64_t{jid}, tax.name, tax.rate, 0});
    std::vector<Exception> exceptions;
    for (const Tax& tax : kTaxes)
        exceptions.push_back({0, tax.name, "stavka", 0});
    exceptions.insert(exceptions.end(), {
                                            {1, "НДС", "summa", 21476.687915710583},
                                            {1, "Налог на имущество", "summa", 100},
                                            {1, "Налог на прибыль", "summa", 328.290573011758},
                                            {267, "НДС", "summa", 21294.996629630732},
                                            {267, "Налог на прибыль", "summa", 326.411366256371},
                                        });
    applyExceptions(rows, exceptions);
    return rows;
}

} // namespace

std::vector<Rows> blockRows() {
    return {nonOperatingExpenses(), profitDeductions(), taxes()};
}
