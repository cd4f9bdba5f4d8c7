#pragma once

// Two works of one group, with cost lines whose figures are easy to work by
// hand, and buildings to copy them to, for the tests of works copied from one
// building to others.

#include "model/organisation.h"

// A building with its address and areas only, not yet given an id.
inline model::Building building(const char* city, const char* street, const char* number,
                                double residential, double nonResidential) {
    model::Building b;
    b.city = QString::fromUtf8(city);
    b.street = QString::fromUtf8(street);
    b.number = QString::fromUtf8(number);
    b.characteristics.residentialArea = residential;
    b.characteristics.nonResidentialArea = nonResidential;
    return b;
}

// Sweeping twice a week, 0.01 h per m², by a yard keeper paid 10 000 a month
// for 2 000 hours a year, with 0.5 kg of sand at 4.00 per m² and two brooms
// at 150.00 a year for each keeper.
inline model::Work sweeping() {
    model::Work w;
    w.id = 11;
    w.group = QStringLiteral("Уборка территории");
    w.name = QStringLiteral("Подметание двора");
    w.unit = QStringLiteral("кв.м.");
    w.volume = 100;
    w.periodName = QStringLiteral("раз в неделю");
    w.periodNorm = QStringLiteral("2");
    w.norm = 0.01;
    model::WageLine keeper;
    keeper.id = 5;
    keeper.position = QStringLiteral("Дворник");
    keeper.salary = 10000;
    keeper.absence = 1;
    keeper.yearHours = 2000;
    w.costs.wages = {keeper};
    w.costs.materials = {{1, QStringLiteral("песок"), QStringLiteral("кг"), 0.5, 4, {}}};
    w.costs.tools = {{1,
                      QStringLiteral("метла"),
                      QStringLiteral("шт."),
                      2,
                      QStringLiteral("1"),
                      150,
                      keeper.id,
                      {}}};
    return w;
}

// Washing windows once a year with 0.01 l of detergent at 300.00 per m²,
// no wage line.
inline model::Work washing() {
    model::Work w;
    w.id = 12;
    w.group = QStringLiteral("Уборка территории");
    w.name = QStringLiteral("Мытье окон");
    w.unit = QStringLiteral("кв.м.");
    w.volume = 50;
    w.periodName = QStringLiteral("раз в год");
    w.periodNorm = QStringLiteral("1");
    w.norm = 0.5;
    w.costs.materials = {
        {1, QStringLiteral("моющее средство"), QStringLiteral("л."), 0.01, 300, {}}};
    return w;
}

// The two works as one group, in the order the building holds them.
inline std::vector<model::Work> cleaningGroup() {
    return {sweeping(), washing()};
}
