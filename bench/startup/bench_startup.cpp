// Start-up cost in instructions, counted by callgrind (valgrind), each
// against a bare Qt program doing the least that shows the user the same:
//
//   start-up  from process start to the main window's first paint, through
//             the splash window; the bare program shows a frameless 577 x 289
//             dialog, then a maximized main window with a menu bar, a status
//             bar and an MDI area;
//   tariffs   composing the tariffs window, against setting the same cell
//             texts into bare grids (QTableWidget); both after one warm-up
//             composition of each, so neither pays for first-use costs alone.
//
// Usage: bench_startup                 runs all four under valgrind, prints
//                                      the counts and the ratios
//        bench_startup start|start-bare|tariffs|tariffs-bare
//                                      one measured run (what valgrind runs)
// Needs valgrind, which only the benchmarks use. Run it headless:
//   QT_QPA_PLATFORM=offscreen build/bench/startup/bench_startup

#include "app/MAIN.h"
#include "app/splash.h"
#include "app/startup.h"
#include "toolkit/StringGrid.h"
#include "windows/calc/tarify.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Runs `then` once `watched` has painted itself for the first time.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget* watched, std::function<void()> then)
        : QObject(watched), then_(std::move(then)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            QTimer::singleShot(0, std::exchange(then_, {}));
        }
        return false;
    }

private:
    std::function<void()> then_;
};

// Ends the process at once: what follows the first paint is not counted.
void endHere() {
    std::fflush(stdout);
    std::_Exit(0);
}

int startProgram() {
    // Presses "Запуск" as soon as the splash window offers it.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* splash = qobject_cast<TSplashScreen*>(w);
                splash && splash->Button1->isVisible()) {
                poll->stop();
                splash->Button1->click();
            }
    });
    return runStartup([poll](StartupStep step) {
        if (step == StartupStep::SplashCreated)
            poll->start(0);
        if (step == StartupStep::MainFormCreated)
            new AfterFirstPaint(MainForm, endHere);
    });
}

int startBare() {
    QDialog splash(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash.setFixedSize(577, 289);
    new AfterFirstPaint(&splash, [&splash] { splash.accept(); });
    splash.exec();

    QMainWindow main;
    for (const char* title : {"Файл", "Данные", "Расчеты", "Отчеты", "Окно", "Помощь"})
        main.menuBar()->addMenu(QString::fromUtf8(title));
    main.statusBar();
    main.setCentralWidget(new QMdiArea);
    main.showMaximized();
    new AfterFirstPaint(&main, endHere);
    return QApplication::exec();
}

// The texts of every grid of a composed tariffs window.
struct GridTexts {
    int cols, rows;
    std::vector<QString> cells; // column by column
};

std::vector<GridTexts> tariffsTexts() {
    TfrmTarify window;
    std::vector<GridTexts> grids;
    for (const StringGrid* grid : window.findChildren<StringGrid*>()) {
        GridTexts texts{grid->colCount(), grid->rowCount(), {}};
        for (int c = 0; c < texts.cols; ++c)
            for (int r = 0; r < texts.rows; ++r)
                texts.cells.push_back(grid->cell(c, r));
        grids.push_back(std::move(texts));
    }
    return grids;
}

QWidget* composeBareGrids(const std::vector<GridTexts>& grids) {
    auto* window = new QWidget;
    for (const GridTexts& texts : grids) {
        auto* grid = new QTableWidget(texts.rows, texts.cols, window);
        for (int c = 0, i = 0; c < texts.cols; ++c)
            for (int r = 0; r < texts.rows; ++r, ++i)
                grid->setItem(r, c, new QTableWidgetItem(texts.cells[i]));
    }
    return window;
}

// The measured calls: callgrind counts only inside them (--toggle-collect).
[[gnu::noinline]] QWidget* measureTariffsWindow() {
    return new TfrmTarify;
}

[[gnu::noinline]] QWidget* measureBareGrids(const std::vector<GridTexts>& grids) {
    return composeBareGrids(grids);
}

int tariffs(bool bare) {
    TMainForm main;                                      // the grid helpers live there
    const std::vector<GridTexts> grids = tariffsTexts(); // one tariffs window composed
    delete composeBareGrids(grids);
    delete (bare ? measureBareGrids(grids) : measureTariffsWindow());
    return 0;
}

// Runs this program under callgrind with `mode` and returns the instructions
// it counted (only inside `function` when one is given), or -1.
long long instructions(const QString& mode, const QString& function = {}) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("callgrind.out"));
    QStringList args{QStringLiteral("--tool=callgrind"),
                     QStringLiteral("--callgrind-out-file=") + out};
    if (!function.isEmpty())
        args << QStringLiteral("--toggle-collect=*") + function + QLatin1Char('*');
    args << QCoreApplication::applicationFilePath() << mode;
    QProcess valgrind;
    valgrind.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    valgrind.start(QStringLiteral("valgrind"), args);
    if (!valgrind.waitForFinished(-1) || valgrind.exitCode() != 0)
        return -1;
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("summary:"))
            return line.mid(8).trimmed().toLongLong();
    }
    return -1;
}

void compare(const char* what, long long ours, long long bare) {
    std::printf("%-9s %12lld instructions, bare Qt %12lld, ratio %.2f\n", what, ours, bare,
                bare > 0 ? double(ours) / double(bare) : 0.0);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("start"))
        return startProgram();
    if (mode == QLatin1String("start-bare"))
        return startBare();
    if (mode == QLatin1String("tariffs"))
        return tariffs(false);
    if (mode == QLatin1String("tariffs-bare"))
        return tariffs(true);
    if (!mode.isEmpty()) {
        std::fprintf(stderr, "usage: bench_startup [start|start-bare|tariffs|tariffs-bare]\n");
        return 2;
    }
    compare("start-up", instructions(QStringLiteral("start")),
            instructions(QStringLiteral("start-bare")));
    compare("tariffs",
            instructions(QStringLiteral("tariffs"), QStringLiteral("measureTariffsWindow")),
            instructions(QStringLiteral("tariffs-bare"), QStringLiteral("measureBareGrids")));
    return 0;
}
