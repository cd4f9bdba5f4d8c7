// Times writing filled reports against writing the empty template in the same
// run, in processor time of this process: T7 for one building of 6, 60 and
// 600 works (a row per kind, group and work), T3 for 1000 and 10000 buildings
// (a row each) and T8 for 100 and 1000 buildings (fixed rows, sums over every
// work). Prints each time as a ratio to its empty template and the growth of
// the time beyond the template's own cost when the rows grow tenfold (at most
// 11 is linear). Every run reuses the memory the previous one freed: left to
// its defaults the allocator gives large blocks back to the system after each
// run, so only the large cases would pay the kernel for fresh pages on every
// repetition, while the small ones reuse what they kept.

#include "bench/support/ProcessTime.h"
#include "bench/support/SampleCopies.h"
#include "engine/engine.h"
#include "reports/Reports.h"
#include "resources/xls/WorkbookWriter.h"

#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median of seven batches, in milliseconds of processor time per run;
// each batch repeats the run until it takes at least 50 ms.
double median(const std::function<void()>& run) {
    const double start = processMs();
    run();
    const double once = std::max(processMs() - start, 0.01);
    const int repeats = std::max(1, int(50 / once));
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const double batch = processMs();
        for (int r = 0; r < repeats; ++r)
            run();
        times.push_back((processMs() - batch) / repeats);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Case {
    const char* report;
    int buildings;
    int works;
};

} // namespace

int main() {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("report.xls")).toStdString();
    auto empty = [&](const char* name) {
        return median([&] { xls::writeWorkbook(reports::emptyTemplate(name), file); });
    };
    auto filled = [&](const Case& c) {
        const model::Organisation org = sampleCopies(c.buildings, c.works);
        const engine::OrganisationResult result = engine::calculate(org);
        const reports::Report& report = *reports::find(c.report);
        reports::Target target;
        target.building = 0;
        return median([&] {
            xls::writeWorkbook(reports::fill(report, {org, result, target, false}), file);
        });
    };

    std::printf("%-4s %-22s %10s %10s %8s\n", "", "rows", "empty ms", "filled ms", "ratio");
    const struct {
        Case small, large;
        const char* what;
    } pairs[] = {
        {{"T7", 1, 6}, {"T7", 1, 60}, "works of one building"},
        {{"T7", 1, 60}, {"T7", 1, 600}, "works of one building"},
        {{"T3", 1000, 1}, {"T3", 10000, 1}, "buildings"},
        {{"T8", 100, 1}, {"T8", 1000, 1}, "buildings"},
    };
    for (const auto& p : pairs) {
        const double base = empty(p.small.report);
        const double small = filled(p.small), large = filled(p.large);
        const int smallRows =
            p.small.report == std::string("T7") ? p.small.works : p.small.buildings;
        const int largeRows =
            p.large.report == std::string("T7") ? p.large.works : p.large.buildings;
        std::printf("%-4s %5d %-16s %10.2f %10.2f %8.2f\n", p.small.report, smallRows, p.what, base,
                    small, small / base);
        std::printf("%-4s %5d %-16s %10.2f %10.2f %8.2f\n", p.large.report, largeRows, p.what, base,
                    large, large / base);
        std::printf("     growth beyond the template's cost, 10x the rows: %.2f (at most 11)\n",
                    std::max(large - base, 0.0) / std::max(small - base, 1e-3));
    }
    return 0;
}
