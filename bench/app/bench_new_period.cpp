// "Новый период" on a large file, against what any way of making the next
// period's file must do at least: copy the open file, read it, recalculate
// it and write the results, with nothing moved and nothing else written. The
// difference is what moving the inputs on and writing them back costs.
//
//   bench_new_period [FOLDER] [BUILDINGS WORKS]   (files in FOLDER; default /tmp 200 30)

#include "bench/support/ProcessTime.h"
#include "bench/support/SampleCopies.h"

#include "app/NewPeriod.h"
#include "engine/engine.h"
#include "store/OrganisationStore.h"
#include "store/PeriodCopy.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 3;

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeRecalculated(Database& db, const model::Organisation& organisation) {
    store::writeResults(db, organisation,
                        engine::calculatedResults(organisation, engine::calculate(organisation)),
                        {"", "bench"});
}

} // namespace

int main(int argc, char* argv[]) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : "/tmp";
    const int buildings = argc > 3 ? std::stoi(argv[2]) : 200;
    const int works = argc > 3 ? std::stoi(argv[3]) : 30;
    const std::filesystem::path current = folder / "bench_period_current.db";
    const std::filesystem::path next = folder / "bench_period_next.db";
    model::Organisation organisation = sampleCopies(buildings, works);
    Database::create(current, fileBytes(ZHILMER_TEMPLATE), [&](Database& db) {
        store::writeOrganisation(db, organisation, {"", "bench"});
        writeRecalculated(db, organisation);
    });
    const std::unique_ptr<Database> db = Database::open(current);
    std::printf("file: %d buildings, %d works, %.1f MB\n", buildings, buildings * works,
                double(std::filesystem::file_size(current)) / (1024 * 1024));

    const double baseline = medianMs(kRounds, [&] {
        writeChangedCopy(*db, next, [](Database& copy) {
            writeRecalculated(copy, store::readOrganisation(copy));
        });
    });
    const model::PeriodMove move{1.05, 1.05, 1.05, 1.05, 10};
    const double newPeriod = medianMs(kRounds, [&] {
        writeChangedCopy(*db, next, [&](Database& copy) {
            writeRecalculated(
                copy, writeNextPeriod(copy, move, QStringLiteral("bench"), [](const QString& text) {
                    return JournalEntry{"", text.toStdString()};
                }));
        });
    });
    std::printf("copy, read, recalculate, write results: %8.1f ms\n", baseline);
    std::printf("new period:                             %8.1f ms\n", newPeriod);
    std::printf("ratio new period / copy and recalculate: %7.2f\n", newPeriod / baseline);
    std::filesystem::remove(current);
    std::filesystem::remove(next);
    return 0;
}
