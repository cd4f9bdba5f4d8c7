// Writes one filled report for the reading tests: for the sample inputs, or
// for an organisation of N copies of the sample building (each with its own
// address), so that every figure is known by hand. --office-area gives the
// first building another office area; --staff gives the management line two
// accountants at 30 000 a month (1 986 hours a year each), postage of 12 000
// a year and stationery of 10 packs a year at 50 for each accountant.
//
// NAME "owners" is the owners' summary (--building -1: of every building). A
// FILE ending in ".pdf" is the program's own PDF of the report.
//
// Usage: report_writer NAME FILE [--buildings N] [--office-area M2] [--staff]
//                      [--building I] [--work J] [--management | --by-buildings]
//                      [--improvement TEXT] [--long-names]

#include "engine/engine.h"
#include "model/sample.h"
#include "reports/Paper.h"
#include "reports/Reports.h"
#include "resources/xls/WorkbookWriter.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s NAME FILE [options]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv); // the PDF's fonts
    model::Organisation org = model::sampleOrganisation();
    reports::Target target;
    target.building = 0;
    target.work = 0;
    bool sample = true;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--buildings") {
            const model::Building model = org.buildings.front();
            org.buildings.clear();
            for (int n = 1; n <= std::atoi(value); ++n) {
                model::Building b = model;
                b.id = n;
                b.number = QString::number(n);
                org.buildings.push_back(b);
            }
            sample = false;
            ++i;
        } else if (option == "--building") {
            target.building = std::atoi(value), ++i;
        } else if (option == "--work") {
            target.work = std::atoi(value), ++i;
        } else if (option == "--office-area") {
            org.buildings.front().characteristics.residentialArea = std::atof(value);
            sample = false;
            ++i;
        } else if (option == "--staff") {
            model::WageLine accountant;
            accountant.id = 1;
            accountant.position = "Бухгалтер";
            accountant.salary = 30000;
            accountant.yearHours = 1986;
            accountant.staff = 2;
            org.management.costs.wages = {accountant};
            org.management.expenses[0] = {{1, "почта", 12000, {}}};
            org.management.stationery = {{1, "бумага", "пачка", 10, "1", 50, 1, {}}};
            sample = false;
        } else if (option == "--long-names") {
            // Names longer than their cells: a second group and work of each
            // building with the sample's figures.
            for (model::Building& b : org.buildings) {
                model::Work w = b.works.front();
                w.id = 2;
                w.group = "Содержание придомовой территории и элементов благоустройства";
                w.name = "Уборка мест общего пользования, включая мытье окон, подоконников, "
                         "отопительных приборов, дверей и почтовых ящиков";
                b.works.push_back(w);
            }
            sample = false;
        } else if (option == "--management") {
            target.lines = reports::Lines::Management;
        } else if (option == "--by-buildings") {
            target.lines = reports::Lines::ManagementByBuildings;
        } else if (option == "--improvement") {
            target.improvement = QString::fromUtf8(value), ++i;
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    const std::string name = argv[1], file = argv[2];
    const reports::Report* report = reports::find(name);
    if (!report && name != "owners") {
        std::fprintf(stderr, "no report %s\n", argv[1]);
        return 2;
    }
    try {
        const engine::OrganisationResult result = engine::calculate(org);
        const reports::Input input{org, result, target, sample};
        const xls::Workbook book =
            report ? reports::fill(*report, input) : reports::ownersSummary(input);
        if (file.ends_with(".pdf")) {
            if (const QString why = reports::savePdf(book.sheet, file); !why.isEmpty()) {
                std::fprintf(stderr, "%s\n", why.toUtf8().constData());
                return 1;
            }
        } else {
            xls::writeWorkbook(book, file);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
