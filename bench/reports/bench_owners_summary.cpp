// Times the owners' summary as the program's own PDF (the summary made from
// the calculated organisation and its pages drawn) for 100 and 1000
// buildings of 6 works, one page each, against drawing bare pages of the same
// texts with QPdfWriter in the same run: each line of text one after another,
// one page per building, no cells, lines or wrapping. Prints the processor
// time per page of both, their ratio (the goal is at most 3) and the growth
// when the buildings grow tenfold (10 is linear).

#include "bench/support/ProcessTime.h"
#include "bench/support/SampleCopies.h"
#include "engine/engine.h"
#include "reports/Paper.h"
#include "reports/Reports.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The median of three runs, in milliseconds.
double median(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        const double start = processMs();
        run();
        times.push_back(processMs() - start);
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

// The texts of each page of the summary, in reading order.
std::vector<QStringList> pageTexts(const xls::Sheet& s) {
    std::vector<QStringList> pages(1);
    const std::vector<int>& breaks = s.page().rowBreaks;
    for (const auto& [ref, cell] : s.cells()) {
        while (size_t(pages.size() - 1) < breaks.size() && ref.row >= breaks[pages.size() - 1])
            pages.emplace_back();
        if (cell.kind == xls::Cell::Kind::Text)
            pages.back() << QString::fromStdString(cell.text);
        else if (cell.kind == xls::Cell::Kind::Number)
            pages.back() << QString::number(cell.number, 'f', 2);
    }
    return pages;
}

void barePages(const std::vector<QStringList>& pages, const QString& file) {
    QPdfWriter pdf(file);
    pdf.setResolution(600);
    QPainter painter(&pdf);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    const int line = painter.fontMetrics().height();
    for (size_t p = 0; p < pages.size(); ++p) {
        if (p > 0)
            pdf.newPage();
        int y = line;
        for (const QString& text : pages[p])
            painter.drawText(0, y += line, text);
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("summary.pdf")).toStdString();
    const QString bare = dir.filePath(QStringLiteral("bare.pdf"));
    std::printf("%9s %6s %14s %14s %8s\n", "buildings", "pages", "bare ms/page", "ours ms/page",
                "ratio");
    double previous = 0;
    for (int buildings : {100, 1000}) {
        const model::Organisation org = sampleCopies(buildings, 6);
        const engine::OrganisationResult result = engine::calculate(org);
        reports::Target all;
        const reports::Input input{org, result, all, false};
        const std::vector<QStringList> texts = pageTexts(reports::ownersSummary(input).sheet);
        const double baseline = median([&] { barePages(texts, bare); });
        const double ours = median([&] {
            const QString why = reports::savePdf(reports::ownersSummary(input).sheet, file);
            if (!why.isEmpty())
                std::fprintf(stderr, "%s\n", why.toUtf8().constData());
        });
        const double pages = double(texts.size());
        std::printf("%9d %6.0f %14.3f %14.3f %8.2f\n", buildings, pages, baseline / pages,
                    ours / pages, ours / baseline);
        if (previous > 0)
            std::printf("growth with 10x the buildings: %.2f (10 is linear)\n", ours / previous);
        previous = ours;
    }
    return 0;
}
