// Composes each calculation window (create, fill, fit) many times and prints
// the time per window and the share of it spent in AutoSizeGrid, measured by
// fitting every grid of a composed window again. Then, over a document of
// 1 000 buildings x 60 works, the tariffs window's opening, the choice of a
// building, a group and a work, and the refill after an edit, each as a ratio
// to one calculation of that organisation in the same run. Then one edit with
// the three calculation windows open on 200 buildings x 60 works, sharing the
// document's figures, as a ratio to each window calculating for itself and to
// one calculation. With `--shots DIR`
// it also saves a picture of each window, as the user first sees it.

#include "app/MAIN.h"
#include "bench/support/SampleCopies.h"
#include "engine/engine.h"
#include "engine/results.h"
#include "tests/support/MemoryDocument.h"
#include "toolkit/StringGrid.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int rounds = 200;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double fitAllGrids(QWidget* form) {
    QElapsedTimer timer;
    timer.start();
    for (StringGrid* grid : form->findChildren<StringGrid*>())
        MainForm->AutoSizeGrid(grid);
    return timer.nsecsElapsed() / 1e6;
}

void bench(const char* name, const std::function<QWidget*()>& compose) {
    std::vector<double> total, fitting;
    double first = 0;
    int grids = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        QWidget* form = compose();
        const double ms = timer.nsecsElapsed() / 1e6;
        if (i == 0)
            first = ms;
        total.push_back(ms);
        fitting.push_back(fitAllGrids(form));
        grids = int(form->findChildren<StringGrid*>().size());
        delete form;
    }
    const double t = median(total), f = median(fitting);
    std::printf("%-12s first %7.2f ms, median %6.2f ms per window, AutoSizeGrid %5.2f ms "
                "(%4.1f %%), %d grids\n",
                name, first, t, f, 100 * f / t, grids);
}

double msOf(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

void benchDocument() {
    MemoryDocument document(sampleCopies(1000, 60));
    constexpr int times = 5;
    std::vector<double> calculation, opening, building, group, work, edit;
    for (int i = 0; i < times; ++i) {
        calculation.push_back(msOf([&] { engine::calculate(document.organisation()); }));
        TfrmTarify* form = nullptr;
        opening.push_back(msOf([&] { form = new TfrmTarify(document); }));
        auto* buildings = form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        QTreeWidgetItem* node = buildings->topLevelItem(0)->child(0)->child(500);
        building.push_back(msOf([&] { buildings->setCurrentItem(node); }));
        auto* groups = form->findChild<QTreeWidget*>(QStringLiteral("TreeView2"));
        group.push_back(msOf([&] { groups->setCurrentItem(groups->topLevelItem(1)->child(2)); }));
        auto* tariffs = form->findChild<StringGrid*>(QStringLiteral("StringGrid13"));
        work.push_back(msOf([&] { tariffs->selectCellAt(9, 4); }));
        model::Organisation edited = document.organisation();
        edited.buildings[500].works[2].costs.materials[0].price += 1;
        edit.push_back(msOf([&] {
            document.commit(edited, {model::Change::Work, 501, edited.buildings[500].works[2].id});
        }));
        delete form;
    }
    const double base = median(calculation);
    std::printf("1000 x 60 works: calculation %.1f ms; tariffs window opening %.2fx, building "
                "%.2fx, group %.4fx, work %.4fx, refill after an edit %.2fx\n",
                base, median(opening) / base, median(building) / base, median(group) / base,
                median(work) / base, median(edit) / base);
}

// The three calculation windows open on `document`, or the one of them `only`.
std::vector<std::unique_ptr<QWidget>> openWindows(model::Document& document, int only = -1) {
    std::vector<std::unique_ptr<QWidget>> windows;
    if (only < 0 || only == 0) {
        auto* tariffs = new TfrmTarify(document);
        tariffs->fill1();
        windows.emplace_back(tariffs);
    }
    if (only < 0 || only == 1)
        windows.emplace_back(new TfrmUprav(document));
    if (only < 0 || only == 2)
        windows.emplace_back(new TfrmPribyl(document));
    return windows;
}

// One edit committed with the three calculation windows open on a document of
// 200 buildings x 60 works, the windows sharing the document's figures,
// against the same edit with each window calculating for itself, and against
// one calculation of that organisation. Each window calculating for itself is
// three documents with one window each, all given the edit, less the cost of
// committing the edit twice (a document without windows given it).
void benchSharedFigures() {
    const model::Organisation org = sampleCopies(200, 60);
    MemoryDocument shared(org);
    const auto sharedWindows = openWindows(shared);
    std::vector<std::unique_ptr<MemoryDocument>> own;
    std::vector<std::vector<std::unique_ptr<QWidget>>> ownWindows;
    for (int window = 0; window < 3; ++window) {
        own.push_back(std::make_unique<MemoryDocument>(org));
        ownWindows.push_back(openWindows(*own.back(), window));
    }
    MemoryDocument bare(org);
    constexpr int times = 7;
    std::vector<double> calculation, committing, together, apart;
    model::Organisation edited = org;
    const model::Change change{model::Change::Work, 101, edited.buildings[100].works[2].id};
    for (int i = 0; i < times; ++i) {
        edited.buildings[100].works[2].costs.materials[0].price += 1;
        calculation.push_back(msOf([&] { engine::calculate(edited); }));
        committing.push_back(msOf([&] { bare.commit(edited, change); }));
        together.push_back(msOf([&] { shared.commit(edited, change); }));
        apart.push_back(msOf([&] {
            for (const auto& document : own)
                document->commit(edited, change);
        }));
    }
    const double base = median(calculation);
    const double sharing = median(together);
    const double owning = median(apart) - 2 * median(committing);
    std::printf("200 x 60 works, one edit with the three calculation windows open: calculation "
                "%.1f ms, committing alone %.2fx; windows sharing the figures %.2fx, each window "
                "calculating for itself %.2fx; shared / own %.2f (%d calculations for %d "
                "edits)\n",
                base, median(committing) / base, sharing / base, owning / base, sharing / owning,
                engine::SharedResults::of(shared).calculations() - 1, times);
}

void shot(QMdiArea* area, const QString& file) {
    QApplication::processEvents();
    area->activeSubWindow()->grab().save(file);
}

void saveShots(TMainForm& main, const QString& dir) {
    QDir().mkpath(dir);
    main.resize(1100, 900);
    main.show();
    main.CreateTARIFY(QStringLiteral("Тарифы"));
    shot(main.mdiArea(), dir + QStringLiteral("/tarify-opening.png"));
    auto* tarify = qobject_cast<TfrmTarify*>(main.mdiArea()->activeSubWindow()->widget());
    tarify->fill1();
    tarify->findChild<StringGrid*>(QStringLiteral("StringGrid13"))->selectCellAt(9, 3);
    shot(main.mdiArea(), dir + QStringLiteral("/tarify-materials.png"));
    tarify->findChild<StringGrid*>(QStringLiteral("StringGrid13"))->selectCellAt(7, 3);
    shot(main.mdiArea(), dir + QStringLiteral("/tarify-wages.png"));
    main.mdiArea()->closeAllSubWindows();
    main.CreateUprav(QStringLiteral("Управление (общеэксплуатационные расходы)"));
    shot(main.mdiArea(), dir + QStringLiteral("/uprav-opening.png"));
    auto* uprav = main.mdiArea()->activeSubWindow()->widget();
    uprav->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(6);
    uprav->findChild<StringGrid*>(QStringLiteral("StringGrid10"))->selectCellAt(1, 3);
    shot(main.mdiArea(), dir + QStringLiteral("/uprav-expenses.png"));
    main.mdiArea()->closeAllSubWindows();
    main.CreatePRIBYL(QStringLiteral("Прибыль"));
    shot(main.mdiArea(), dir + QStringLiteral("/pribyl.png"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TMainForm main;
    const QStringList args = app.arguments();
    const int shots = args.indexOf(QStringLiteral("--shots"));
    if (shots > 0 && shots + 1 < args.size()) {
        saveShots(main, args[shots + 1]);
        return 0;
    }
    bench("tarify", [] { return new TfrmTarify; });
    bench("tarify+fill1", [] {
        auto* form = new TfrmTarify;
        form->fill1();
        return form;
    });
    bench("uprav", [] { return new TfrmUprav; });
    bench("pribyl", [] { return new TfrmPribyl; });
    benchDocument();
    benchSharedFigures();
    return 0;
}
