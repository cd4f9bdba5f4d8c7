#pragma once

// Organisations the calculation windows' tests open, built on the sample.
// Their figures are worked out by hand in the tests that use them.

#include "model/sample.h"

// The sample with transport tax 25 roubles a horsepower and a second
// building, "Тюмень, Республики, 5" (1 000 + 200 m²), with two works in
// groups of the same name but of two kinds:
// - work 2, periodic servicing, group "Кровля": 100 m² a day, 100 days a
//   year once a day, 0.5 man-hours per m², with one line of every kind;
// - work 3, capital repair, group "Кровля": a repair line of 10 000.
inline model::Organisation withSecondBuilding() {
    model::Organisation org = model::sampleOrganisation();
    org.taxes.transportPerHorsepower = 25;

    model::Building b;
    b.id = 2;
    b.city = QStringLiteral("Тюмень");
    b.street = QStringLiteral("Республики");
    b.number = QStringLiteral("5");
    b.characteristics.residentialArea = 1000;
    b.characteristics.nonResidentialArea = 200;

    model::Work roof;
    roof.id = 2;
    roof.kind = model::WorkKind::Periodic;
    roof.group = QStringLiteral("Кровля");
    roof.name = QStringLiteral("Очистка кровли от снега");
    roof.unit = QStringLiteral("кв.м.");
    roof.volume = 100;
    roof.days = 100;
    roof.periodName = QStringLiteral("раз в сутки");
    roof.periodNorm = QStringLiteral("1");
    roof.norm = 0.5;
    model::WageLine roofer;
    roofer.id = 1;
    roofer.position = QStringLiteral("Кровельщик");
    roofer.grade = 5;
    roofer.salary = 20000;
    roofer.supplements = {1000};
    roofer.bonus = 10;
    roofer.absence = 1.2;
    roofer.yearHours = 2000;
    roof.costs.wages = {roofer};
    roof.costs.materials = {{1, QStringLiteral("песок"), QStringLiteral("кг"), 0.5, 40, {}}};
    roof.costs.fuel = {
        {1, QStringLiteral("трактор"), QStringLiteral("ДТ"), QStringLiteral("л."), 100, 50, {}}};
    const model::AssetLine tractor{1,  QStringLiteral("трактор"), 12000, QStringLiteral("4"),
                                   {}, QStringLiteral("МТЗ-82"),  100,   3000};
    roof.costs.assets = {tractor};
    roof.costs.repair = {{1, QStringLiteral("ремонт трактора"), 1000, {}}};
    roof.costs.tools = {
        {1, QStringLiteral("лопата"), QStringLiteral("шт."), 2, QStringLiteral("2"), 500, 1, {}}};
    roof.costs.protection = {
        {1, QStringLiteral("рукавицы"), QStringLiteral("пар"), 1, QStringLiteral("1"), 100, 1, {}}};
    roof.costs.other = {{1, QStringLiteral("вывоз снега"), 500, {}}};

    model::Work repair;
    repair.id = 3;
    repair.kind = model::WorkKind::Capital;
    repair.group = QStringLiteral("Кровля");
    repair.name = QStringLiteral("Ремонт кровли");
    repair.unit = QStringLiteral("кв.м.");
    repair.volume = 10;
    repair.costs.repair = {{1, QStringLiteral("замена покрытия"), 10000, {}}};

    b.works = {roof, repair};
    org.buildings.push_back(b);
    return org;
}

// The sample with a management line: two accountants at 30 000 a month
// (1 986 hours a year each), postage of 12 000 a year (the first kind of
// expenses) and stationery of 10 packs a year at 50 for each accountant.
inline model::Organisation withManagement() {
    model::Organisation org = model::sampleOrganisation();
    model::WageLine accountant;
    accountant.id = 1;
    accountant.position = QStringLiteral("Бухгалтер");
    accountant.salary = 30000;
    accountant.yearHours = 1986;
    accountant.staff = 2;
    org.management.costs.wages = {accountant};
    org.management.expenses[0] = {{1, QStringLiteral("почта"), 12000, {}}};
    org.management.stationery = {
        {1, QStringLiteral("бумага"), QStringLiteral("пачка"), 10, QStringLiteral("1"), 50, 1, {}}};
    return org;
}
