#pragma once

// Two periods of the sample organisation for the comparison's tests. Their
// figures are worked out by hand in the tests that use them.
//
// The period then is the sample (01.06.2012 - 31.05.2013) with two more works
// in its building, each a single "other direct" line:
// - "Вывоз мусора", 12 000 a year, kept unchanged in the period now;
// - "Дератизация", 2 400 a year, dropped in the period now.
// The period now starts a year later; the cleaning work's salary is raised by
// 10 % and the prices of its materials, tools and protective clothing by 5 %,
// and a work "Уборка снега" of 6 000 a year is new.

#include "model/sample.h"

#include <QDate>

namespace periods {

inline model::Work otherWork(int id, const char* name, const char* group, double sum) {
    model::Work w;
    w.id = id;
    w.kind = model::WorkKind::Periodic;
    w.group = QString::fromUtf8(group);
    w.name = QString::fromUtf8(name);
    w.costs.other = {{1, QString::fromUtf8(name), sum, {}}};
    return w;
}

inline model::Organisation then() {
    model::Organisation org = model::sampleOrganisation();
    std::vector<model::Work>& works = org.buildings.front().works;
    works.push_back(otherWork(2, "Вывоз мусора", "Санитарное содержание", 12000));
    works.push_back(otherWork(3, "Дератизация", "Санитарное содержание", 2400));
    return org;
}

inline model::Organisation now() {
    model::Organisation org = then();
    org.parameters.periodStart = QDate(2013, 6, 1);
    std::vector<model::Work>& works = org.buildings.front().works;
    model::CostLines& cleaning = works.front().costs;
    for (model::WageLine& line : cleaning.wages)
        line.salary *= 1.10;
    for (model::MaterialLine& line : cleaning.materials)
        line.price *= 1.05;
    for (auto* provisions : {&cleaning.tools, &cleaning.protection})
        for (model::ProvisionLine& line : *provisions)
            line.price *= 1.05;
    works.pop_back(); // "Дератизация"
    works.push_back(otherWork(4, "Уборка снега", "Санитарное содержание", 6000));
    return org;
}

} // namespace periods
