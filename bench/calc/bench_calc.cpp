// Composes each calculation window (create, fill, fit) many times and prints
// the time per window and the share of it spent in AutoSizeGrid, measured by
// fitting every grid of a composed window again. With `--shots DIR` it also
// saves a picture of each window, as the user first sees it.

#include "app/MAIN.h"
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
#include <algorithm>
#include <cstdio>
#include <functional>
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
    return 0;
}
