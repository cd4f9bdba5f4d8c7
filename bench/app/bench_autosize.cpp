// AutoSizeGrid on a large grid, against measuring every cell's text once
// with the grid's font metrics, which is the least any fitting can do.
// Usage: bench_autosize [columns rows repeats]; prints milliseconds and the ratio.

#include "app/MAIN.h"
#include "toolkit/StringGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Row 0 holds the headers. The other cells hold fixed-formula amounts: r=1, c=0 gives 7919 /
// 100.0, written as "79.19р.". Every repeat therefore fills identical text.
void fill(StringGrid& grid, int cols, int rows) {
    grid.setColCount(cols);
    grid.setRowCount(rows);
    for (int c = 0; c < cols; ++c) {
        grid.setCell(c, 0, c == 0 ? QStringLiteral("ID") : QStringLiteral("Статья %1").arg(c));
        for (int r = 1; r < rows; ++r)
            grid.setCell(c, r,
                         QString::number((r * 7919 + c * 104729) % 1000000 / 100.0, 'f', 2) +
                             QStringLiteral("р."));
    }
}

// Measures each cell once and keeps the widest per column.
int measureOnce(const StringGrid& grid) {
    // The widest widths are summed and printed as a checksum, so the measured result is used.
    const QFontMetrics metrics(grid.font());
    int checksum = 0;
    for (int c = 0; c < grid.colCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < grid.rowCount(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(grid.cell(c, r)));
        checksum += widest;
    }
    return checksum;
}

// For an even count this takes the upper of the two middle values. It needs at least one value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // atoi gives 0 for an argument that is not a number.
    const int cols = argc > 1 ? std::atoi(argv[1]) : 20;
    const int rows = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 5;
    TMainForm form;
    StringGrid grid(&form);
    grid.resize(800, 600);
    grid.show();

    std::vector<double> autoSize, plain;
    int checksum = 0;
    for (int i = 0; i < repeats; ++i) {
        // Each repeat refills the grid first, so every timed AutoSizeGrid starts from the same
        // contents.
        fill(grid, cols, rows);
        QElapsedTimer timer;
        timer.start();
        MainForm->AutoSizeGrid(&grid);
        autoSize.push_back(timer.nsecsElapsed() / 1e6);
        // Events left by the fit are handled here, outside both timed spans.
        app.processEvents();

        timer.restart();
        checksum += measureOnce(grid);
        plain.push_back(timer.nsecsElapsed() / 1e6);
    }
    // A ratio above 1 means AutoSizeGrid costs more than one measuring pass over every cell.
    const double a = median(autoSize), p = median(plain);
    std::printf("grid %d columns x %d rows, median of %d runs\n", cols, rows, repeats);
    std::printf("AutoSizeGrid:             %9.2f ms\n", a);
    std::printf("measure every cell once:  %9.2f ms\n", p);
    std::printf("ratio:                    %9.2f\n", a / p);
    std::printf("(checksum %d)\n", checksum);
    return 0;
}
