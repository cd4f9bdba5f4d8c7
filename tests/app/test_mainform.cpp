/*
 * Drives the main frame through its menus, keyboard commands and MDI area, and checks which
 * windows, captions, hints and messages result. Before each test, init installs a fresh
 * TestDesktop through setDesktop and then builds a new TMainForm. File dialogs, message boxes and
 * document opening therefore go to the recording desktop rather than the screen. cleanup deletes
 * the frame while that desktop is still installed, then unhooks and deletes it. The helpers read
 * the MDI windows' captions in creation order, look up actions by object name and print a menu as
 * text lines; designedSize builds a work window's class alone to learn its own client size.
 */
#include "app/CHILDWIN.h"
#include "app/MAIN.h"
#include "app/Tiling.h"
#include "toolkit/Desktop.h"
#include "toolkit/Hints.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"
#include "windows/input/DOMA.h"
#include "windows/input/SVED_OB_ORG.h"
#include "windows/input/SVED_O_RAS.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Answers the open dialog and records what the program asked of the desktop.
class TestDesktop : public Desktop {
public:
    // Paths handed to openDocument, in call order.
    QStringList opened;
    QStringList messages; // "<icon> <title>: <text>"
    // What chooseFile hands back as the chosen path; openDialog sets it only for its second part,
    // its first call standing for a cancelled dialog.
    QString answer;
    // This field and the two below keep the title, filters and mode of the last dialog passed to
    // chooseFile, so a test can check how the frame set the dialog up.
    QString dialogTitle;
    QStringList dialogFilters;
    QFileDialog::FileMode dialogMode = QFileDialog::AnyFile;
    // How many times chooseFile ran; inertCommands expects none.
    int dialogs = 0;

    bool openDocument(const QString& path) override {
        opened << path;
        return false; // as when the file is missing: nothing may follow from it
    }
    // Records the message instead of showing a box, with the icon written as its enum number,
    // which updateCommands rebuilds the same way to match the prefix.
    void message(QWidget*, QMessageBox::Icon icon, const QString& title,
                 const QString& text) override {
        messages << QString::number(icon) + ' ' + title + ": " + text;
    }
    // Reads the dialog's settings without running it and returns answer, so no test ever waits on
    // a dialog.
    QString chooseFile(QFileDialog& dialog) override {
        ++dialogs;
        dialogTitle = dialog.windowTitle();
        dialogFilters = dialog.nameFilters();
        dialogMode = dialog.fileMode();
        return answer;
    }
};

// subWindowList's default order is creation order, so the captions come out oldest first,
// whichever window is active.
QStringList captions(const TMainForm& form) {
    QStringList list;
    for (QMdiSubWindow* sub : form.mdiArea()->subWindowList())
        list << sub->windowTitle();
    return list;
}

// Searches every descendant of the frame, menus included, and returns null when no action has that
// name.
QAction* item(const TMainForm& form, const char* name) {
    return form.findChild<QAction*>(QLatin1String(name));
}

// One line per entry of a menu: object name, caption and status-bar hint;
// "-" for a separator, a trailing "(hidden)" for an item not shown.
QStringList describe(const QMenu* menu) {
    QStringList lines;
    for (const QAction* action : menu->actions()) {
        QString line = action->objectName() + QLatin1Char(' ') +
                       (action->isSeparator() ? QStringLiteral("-") : action->text());
        if (!action->statusTip().isEmpty())
            line += QStringLiteral(" | ") + action->statusTip();
        if (!action->isVisible())
            line += QStringLiteral(" (hidden)");
        lines << line;
    }
    return lines;
}

// The client size a work window gives itself, from a window made alone.
QSize designedSize(const QString& windowClass) {
    // Any class name not listed falls through to TfrmUprav.
    QWidget* made = nullptr;
    if (windowClass == QLatin1String("TSVED_OB_ORG_CHILD"))
        made = new TSVED_OB_ORG_CHILD;
    else if (windowClass == QLatin1String("TForm_SVED_O_RAS"))
        made = new TForm_SVED_O_RAS;
    else if (windowClass == QLatin1String("TfrmDOMA"))
        made = new TfrmDOMA;
    else if (windowClass == QLatin1String("TfrmTarify"))
        made = new TfrmTarify;
    else if (windowClass == QLatin1String("TfrmPribyl"))
        made = new TfrmPribyl;
    else
        made = new TfrmUprav;
    // Only the size is kept; the probe window is deleted before returning.
    const QSize size = made->size();
    delete made;
    return size;
}

} // namespace

// Each slot gets its own frame and desktop from init, so windows left open by one test never reach
// the next.
class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frame();
    void menuTree_data();
    void menuTree();
    void openersByCaption_data();
    void openersByCaption();
    void scanBringsForwardEveryMatch();
    void minimizedStaysMinimized();
    void nonameNumbering();
    void nonameFileIsShown();
    void openDialog();
    void windowMenu();
    void tilingAndMinimizing();
    void tileRectsCoverTheArea_data();
    void tileRectsCoverTheArea();
    void menuHints();
    void controlHints();
    void updateCommands_data();
    void updateCommands();
    void inertCommands();
    void editCommands();
    void exitClosesTheFrame();
    void destroyedWithChildrenOpen();

private:
    TestDesktop* desktop_ = nullptr;
    TMainForm* form_ = nullptr;
};

// The desktop is installed first, so everything the frame asks of the desktop from its constructor
// on reaches the recorder.
void TestMainForm::init() {
    desktop_ = new TestDesktop;
    setDesktop(desktop_);
    form_ = new TMainForm;
    // The frame is expected to show itself while being constructed; waiting until it is exposed
    // lets its maximized geometry settle before tests read sizes.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

// The frame goes first, while its desktop is still installed, and the desktop is unhooked before
// it is freed. When a test has already deleted the frame and cleared form_, the delete does
// nothing.
void TestMainForm::cleanup() {
    delete form_;
    setDesktop(nullptr);
    delete desktop_;
}

void TestMainForm::frame() {
    // Constructing the frame also sets the global MainForm to it.
    QCOMPARE(MainForm, form_);
    QVERIFY(form_->isMaximized());
    QCOMPARE(form_->windowTitle(), QStringLiteral("ZHILMER™ v 2.1"));
    QVERIFY(form_->mdiArea()->subWindowList().isEmpty());
    QCOMPARE(form_->statusBar()->height(), 19);
    QCOMPARE(form_->statusBar()->objectName(), QStringLiteral("StatusBar"));
    QProgressBar* bar = form_->ProgressBar1;
    // The bar sits 13 pixels above the frame's bottom edge but is 17 tall, so 4 pixels hang below
    // it.
    QCOMPARE(bar->geometry(), QRect(0, form_->height() - 13, form_->width(), 17));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
    // The status bar's hints stay readable above it.
    const QList<QObject*> order = form_->children();
    QVERIFY(order.indexOf(bar) < order.indexOf(form_->statusBar()));
    // Restored first, so that the resize below sets the frame's size.
    form_->showNormal();
    form_->resize(500, 300);
    // The bar follows a resize: 300 - 13 gives 287, and its width becomes 500.
    QCOMPARE(bar->geometry(), QRect(0, 287, 500, 17));
}

void TestMainForm::menuTree_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");
    // Each entry is "objectName caption", plus " | hint" when the action has a status tip and "
    // (hidden)" when it is not visible. The Администрирование menu is on the bar but hidden, and
    // it is empty.
    QTest::newRow("bar") << "MainMenu1"
                         << QStringList{"File1 Файл | Основные команды",
                                        "ables1 Данные",
                                        "N4 Расчеты",
                                        "N5 Отчеты",
                                        "N12 Администрирование (hidden)",
                                        "Window1 Окно | Window related commands",
                                        "Help1 Помощь | Help topics"};
    QTest::newRow("Файл") << "File1"
                          << QStringList{"N6 Создать базу данных",
                                         "N19 Сохранить базу данных как",
                                         "N10 Открыть базу данных",
                                         "ImportBuildings1 Импорт домов...",
                                         "NewPeriod1 Новый период...",
                                         "ConnectServer1 Подключиться к серверу...",
                                         "UploadToServer1 Выгрузить на сервер...",
                                         "N30 -",
                                         "N21 Журнал",
                                         "N31 Резервная копия базы данных",
                                         "N1 -",
                                         "FileExitItem В&ыход | Выйти из приложения"};
    // The N2 caption ends with a blank, which shows as two spaces before the hint separator; the
    // window it opens carries the caption without it.
    QTest::newRow("Данные")
        << "ables1"
        << QStringList{"SVEDOBORG1 Сведения об организации | Показать сведения об организации",
                       "N3 Параметры расчета | Показать расчетные периоды и их параметры",
                       "N2 Объекты, работы и услуги  | Показать дома в виде дерева",
                       "PayScale1 Тарифная сетка... | Изменить базовую ставку и коэффициенты "
                       "разрядов"};
    QTest::newRow("Расчеты") << "N4"
                             << QStringList{"Nfhbas1 Тарифы", "N9 Прибыль",
                                            "N7 Управление (общеэксплуатационные расходы)",
                                            "N32 Проверка данных | Показать исходные данные, "
                                            "которые выглядят ошибочными"};
    QTest::newRow("Отчеты") << "N5"
                            << QStringList{"N15 Сведения об организации",
                                           "N17 Штатное расписание",
                                           "N16 Характеристика объектов",
                                           "N18 Перечень работ и услуг",
                                           "N23 Тарифы",
                                           "N24 Себестоимость",
                                           "N25 Сметы",
                                           "N26 Налоги",
                                           "ComparePeriods1 Сравнение периодов... | Тарифы этого "
                                           "и другого периода по домам и работам: насколько и "
                                           "из-за чего они изменились",
                                           "ReportsLine1 -",
                                           "ReportsBuilding Расшифровки затрат по объекту",
                                           "ReportsManagement Расшифровки затрат управления",
                                           "ReportOwners Сводка для собрания собственников",
                                           "ReportsLine2 -",
                                           "ReportT26 Средства на развитие производства",
                                           "ReportT27 Средства на социальное развитие",
                                           "EditFunds Ввод средств на развитие..."};
    QTest::newRow("Отчеты > Тарифы")
        << "N23"
        << QStringList{"N20 Тарифы на работы и услуги по объекту",
                       "N22 Средние тарифы на работы и услуги по всем объектам",
                       "ReportT9 Средние тарифы по степени благоустройства"};
    QTest::newRow("Отчеты > Себестоимость")
        << "N24"
        << QStringList{"N27 Полная себестоимость (произв. форма)",
                       "N61 Полная себестоимость (форма 6-ж)"};
    QTest::newRow("Отчеты > Сметы")
        << "N25"
        << QStringList{"N28 Локальная смета на работу, услугу", "N29 Смета доходов и расходов"};
    QTest::newRow("Администрирование") << "N12" << QStringList{};
    // These four are the fixed part of the Window menu, which windowMenu skips over to read the
    // window list.
    QTest::newRow("Окно") << "Window1"
                          << QStringList{"WindowCascadeItem &Каскадом | Cascade",
                                         "WindowTileItem Плитка &горизонтально | Tile Horizontally",
                                         "WindowTileItem2 Плитка &вертикально | Tile Vertically",
                                         "WindowMinimizeItem &Минимизировать все | Minimize All"};
    QTest::newRow("Помощь")
        << "Help1"
        << QStringList{"N8 &Содержание",
                       "N11 Проверить обновления через Интернет",
                       "FAQ1 Обновление через веб-узел разработчика",
                       "N13 Вопрос-ответ",
                       "N14 База знаний службы техподдержки",
                       "HelpAboutItem &О программе | Показать сведения о программе, номер версии и "
                       "авторские права"};
}

void TestMainForm::menuTree() {
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    if (menu == QLatin1String("MainMenu1")) {
        QMenuBar* bar = form_->findChild<QMenuBar*>(menu);
        QVERIFY(bar);
        QCOMPARE(form_->menuBar(), bar);
        // The bar's actions are added to a throwaway QMenu only so describe can read them in bar
        // order; adding actions to a widget does not take ownership of them.
        QMenu dummy;
        dummy.addActions(bar->actions());
        QCOMPARE(describe(&dummy), entries);
        return;
    }
    QMenu* found = form_->findChild<QMenu*>(menu);
    QVERIFY(found);
    QCOMPARE(describe(found), entries);
    // No item in any of these menus may carry a keyboard shortcut; a failure names the offending
    // action.
    for (QAction* action : found->actions())
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
    // The Window menu's pictures are 17, 15, 16 of the picture list.
    if (menu == QLatin1String("Window1")) {
        // The first three Window commands carry a picture and Minimize All has none.
        for (int i = 0; i < 3; ++i)
            QVERIFY(!found->actions().at(i)->icon().isNull());
        QVERIFY(found->actions().at(3)->icon().isNull());
    }
}

// Each row pairs a menu action with the caption of the window it opens and the class of that
// window's widget.
void TestMainForm::openersByCaption_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("windowClass");
    QTest::newRow("organisation") << "SVEDOBORG1"
                                  << "Сведения об организации"
                                  << "TSVED_OB_ORG_CHILD";
    QTest::newRow("parameters") << "N3"
                                << "Параметры расчета"
                                << "TForm_SVED_O_RAS";
    QTest::newRow("objects, menu caption ends with a blank") << "N2"
                                                             << "Объекты, работы и услуги"
                                                             << "TfrmDOMA";
    QTest::newRow("tariffs") << "Nfhbas1"
                             << "Тарифы"
                             << "TfrmTarify";
    QTest::newRow("profit") << "N9"
                            << "Прибыль"
                            << "TfrmPribyl";
    QTest::newRow("overhead") << "N7"
                              << "Управление (общеэксплуатационные расходы)"
                              << "TfrmUprav";
}

// One window per caption: a repeat brings the same window forward, a window
// closed is destroyed and the next choice makes a fresh one.
void TestMainForm::openersByCaption() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QFETCH(QString, windowClass);
    QAction* command = form_->findChild<QAction*>(item);
    // A second window exists first, so the command's window has to come in front of another one
    // while keeping its place in creation order.
    form_->CreateMDIChild(QStringLiteral("NONAME1")); // another window in front

    command->trigger();
    QCOMPARE(captions(*form_), QStringList({"NONAME1", caption}));
    // QPointer clears itself when the window is destroyed, which the closing step below relies on.
    QPointer<QMdiSubWindow> first = form_->mdiArea()->activeSubWindow();
    QCOMPARE(first->windowTitle(), caption);
    // className is a C string, so the expected class is compared as Latin-1 bytes.
    QCOMPARE(first->widget()->metaObject()->className(), windowClass.toLatin1());
    QCOMPARE(first->widget()->size(), designedSize(windowClass)); // its client size
    QVERIFY(first->isVisible());

    // Activating NONAME1 puts the work window behind it, so the second trigger has to bring the
    // existing one forward instead of making a twin.
    form_->mdiArea()->setActiveSubWindow(form_->mdiArea()->subWindowList().first());
    command->trigger();
    QCOMPARE(captions(*form_), QStringList({"NONAME1", caption}));
    QCOMPARE(form_->mdiArea()->activeSubWindow(), first.data());

    first->close();
    // The window is destroyed after close returns, so the check keeps running the event loop until
    // the pointer clears.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(captions(*form_), QStringList({"NONAME1"}));
    command->trigger();
    QCOMPARE(captions(*form_), QStringList({"NONAME1", caption}));
    QVERIFY(form_->mdiArea()->activeSubWindow() != nullptr);
}

// The caption alone decides: every window bearing it comes forward, whatever
// its class, and nothing new is made.
void TestMainForm::scanBringsForwardEveryMatch() {
    // Two plain windows share the tariff caption exactly, and a third differs only by letter case.
    form_->CreateMDIChild(QStringLiteral("Тарифы"));
    form_->CreateMDIChild(QStringLiteral("Тарифы"));
    form_->CreateMDIChild(QStringLiteral("тарифы"));
    QList<QMdiSubWindow*> before = form_->mdiArea()->subWindowList();
    // Hiding the first match checks that a match is shown again, not just activated.
    before[0]->hide();
    form_->CreateTARIFY(QStringLiteral("Тарифы"));
    // The list is unchanged, so nothing was added. The active window ends as before[1], not the
    // lowercase before[2] that was made last and active, so the match is case-sensitive.
    QCOMPARE(form_->mdiArea()->subWindowList(), before);
    QVERIFY(before[0]->isVisible());
    QCOMPARE(form_->mdiArea()->activeSubWindow(), before[1]); // the last match
    QVERIFY(!form_->findChild<QWidget*>(QStringLiteral("frmTarify")));
}

void TestMainForm::minimizedStaysMinimized() {
    item(*form_, "Nfhbas1")->trigger();
    QMdiSubWindow* tariffs = form_->mdiArea()->activeSubWindow();
    // Another window in front gives the second trigger something to bring the tariffs window
    // forward past.
    form_->CreateMDIChild(QStringLiteral("NONAME"));
    tariffs->showMinimized();
    item(*form_, "Nfhbas1")->trigger();
    // Bringing the window forward leaves it minimized, and no second tariffs window appears.
    QVERIFY(tariffs->isMinimized());
    QCOMPARE(form_->mdiArea()->subWindowList().size(), 2);
}

void TestMainForm::nonameNumbering() {
    QTemporaryDir empty; // no NONAME files around
    const QString previous = QDir::currentPath();
    // The frame looks for NONAME files in the current directory, as nonameFileIsShown shows, so
    // the test points it at an empty one and restores the old one at the end.
    QDir::setCurrent(empty.path());
    // Ctrl+N is sent to the frame itself, so it goes through the frame's shortcut rather than a
    // direct call.
    auto ctrlN = [&] { QTest::keyClick(form_, Qt::Key_N, Qt::ControlModifier); };

    item(*form_, "Nfhbas1")->trigger();
    item(*form_, "N9")->trigger();
    ctrlN();
    // The number is the count of MDI windows plus one, whatever their kind: two work windows are
    // open, so the new one is NONAME3.
    QCOMPARE(captions(*form_).last(), QStringLiteral("NONAME3"));
    // Deleting the windows outright empties the area at once, with no close to wait for.
    qDeleteAll(form_->mdiArea()->subWindowList());

    ctrlN();
    ctrlN();
    QCOMPARE(captions(*form_), QStringList({"NONAME1", "NONAME2"}));
    form_->mdiArea()->subWindowList().first()->close();
    // Closing is not immediate, so the check polls until only NONAME2 is left.
    QTRY_COMPARE(captions(*form_), QStringList({"NONAME2"}));
    ctrlN();
    // One window is open, so the next number is 2 again and two windows end up with the same
    // caption; numbers are not kept unique.
    QCOMPARE(captions(*form_), QStringList({"NONAME2", "NONAME2"}));
    auto* memo = form_->mdiArea()->activeSubWindow()->findChild<QPlainTextEdit*>("Memo1");
    // No file of that name exists in the empty directory, so the memo starts empty.
    QVERIFY(memo->toPlainText().isEmpty());
    QDir::setCurrent(previous);
}

void TestMainForm::nonameFileIsShown() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QFile file(dir.filePath(QStringLiteral("NONAME1")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A CR LF break, a plain LF and a trailing newline: the memo shows the first as an ordinary
    // line break, and the last leaves no empty line at the end.
    file.write("первая строка\r\nвторая\n");
    file.close();
    QDir(dir.path()).mkdir(QStringLiteral("NONAME2")); // a folder is no file

    QTest::keyClick(form_, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(form_, Qt::Key_N, Qt::ControlModifier);
    const QList<QMdiSubWindow*> windows = form_->mdiArea()->subWindowList();
    QCOMPARE(windows[0]->findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
             QStringLiteral("первая строка\nвторая"));
    QCOMPARE(windows[1]->findChild<QPlainTextEdit*>("Memo1")->toPlainText(), QString());
    // The window whose name matched only a folder keeps its Note label hidden.
    QVERIFY(!windows[1]->findChild<QLabel*>("Note")->isVisible());
    QDir::setCurrent(previous);
}

void TestMainForm::openDialog() {
    QTest::keyClick(form_, Qt::Key_O, Qt::ControlModifier); // cancelled
    QCOMPARE(desktop_->dialogs, 1);
    // A cancelled dialog opens nothing.
    QVERIFY(form_->mdiArea()->subWindowList().isEmpty());
    QCOMPARE(desktop_->dialogTitle, QStringLiteral("Укажите файл базы данных:"));
    QCOMPARE(desktop_->dialogFilters, QStringList{QStringLiteral("База данных ZHILMER (*.db)")});
    // ExistingFile makes the dialog accept only a file that is already on disk.
    QCOMPARE(desktop_->dialogMode, QFileDialog::ExistingFile);

    QTemporaryDir dir;
    // A name with a blank and Cyrillic letters, under a fresh temporary folder.
    desktop_->answer = dir.filePath(QStringLiteral("Тестовая база.db"));
    QFile file(desktop_->answer);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("строка");
    file.close();
    QTest::keyClick(form_, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(form_, Qt::Key_O,
                    Qt::ControlModifier); // plain-text windows may share a caption
    // Each plain-text window takes the full chosen path as its caption, and unlike work windows a
    // second open makes a second window.
    QCOMPARE(captions(*form_), QStringList({desktop_->answer, desktop_->answer}));
    // The active window is the one opened last, and it shows the file's text.
    QCOMPARE(form_->mdiArea()->activeSubWindow()->findChild<QPlainTextEdit*>()->toPlainText(),
             QStringLiteral("строка"));
}

void TestMainForm::windowMenu() {
    const QStringList commands{"WindowCascadeItem", "WindowTileItem", "WindowTileItem2",
                               "WindowMinimizeItem"};
    // Reads the enabled state of the four fixed Window commands, in menu order.
    auto enabled = [&] {
        QList<bool> states;
        for (const QString& name : commands)
            states << form_->findChild<QAction*>(name)->isEnabled();
        return states;
    };
    // Emitting aboutToShow makes the menu rebuild its window list as when the user opens it.
    // Everything after the four fixed commands is that list, and a checked entry gets a trailing
    // "*".
    auto list = [&] {
        emit form_->Window1->aboutToShow();
        QStringList entries;
        const QList<QAction*> actions = form_->Window1->actions();
        for (int i = 4; i < actions.size(); ++i)
            entries << (actions[i]->isSeparator()
                            ? QStringLiteral("-")
                            : actions[i]->text() + (actions[i]->isChecked() ? " *" : ""));
        return entries;
    };
    // With no MDI window the four commands are disabled and no separator or window entry is added.
    QCOMPARE(enabled(), QList<bool>(4, false));
    QCOMPARE(list(), QStringList());

    item(*form_, "Nfhbas1")->trigger();
    QCOMPARE(enabled(), QList<bool>(4, true));
    form_->CreateMDIChild(QStringLiteral("R&D"));
    // Entries are numbered with a mnemonic in creation order. The "&" in "R&D" is doubled so it
    // shows literally, and the star marks the active window, the one made last.
    QCOMPARE(list(), QStringList({"-", "&1 Тарифы", "&2 R&&D *"}));

    // Index 5 is the first window entry, just after the separator at 4; triggering it activates
    // that window.
    form_->Window1->actions().at(5)->trigger();
    QCOMPARE(form_->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Тарифы"));
    QCOMPARE(list(), QStringList({"-", "&1 Тарифы *", "&2 R&&D"}));

    const QList<QMdiSubWindow*> windows = form_->mdiArea()->subWindowList();
    for (QMdiSubWindow* sub : windows)
        sub->close();
    // Closing runs through the event loop, so the states are polled until they turn off again.
    QTRY_COMPARE(enabled(), QList<bool>(4, false));
    QCOMPARE(list(), QStringList());
}

void TestMainForm::tilingAndMinimizing() {
    item(*form_, "Nfhbas1")->trigger();
    item(*form_, "N9")->trigger();
    // The viewport is the part of the MDI area that the tiles must fill.
    const QRect area = form_->mdiArea()->viewport()->rect();
    auto geometries = [&] {
        QList<QRect> rects;
        for (QMdiSubWindow* sub : form_->mdiArea()->subWindowList())
            rects << sub->geometry();
        return rects;
    };
    // The active window ("Прибыль") comes first.
    item(*form_, "WindowTileItem")->trigger();
    const int half = area.height() / 2;
    // Windows are listed in creation order, so Тарифы comes first and gets the lower half, which
    // also takes the spare pixel of an odd height: 451 would split into 225 above and 226 below.
    QCOMPARE(geometries(), QList<QRect>({QRect(0, half, area.width(), area.height() - half),
                                         QRect(0, 0, area.width(), half)}));
    item(*form_, "WindowTileItem2")->trigger();
    const int halfWidth = area.width() / 2;
    // Side by side, Прибыль takes the left half and Тарифы the right, again with any spare pixel
    // on the right.
    QCOMPARE(geometries(),
             QList<QRect>({QRect(halfWidth, 0, area.width() - halfWidth, area.height()),
                           QRect(0, 0, halfWidth, area.height())}));
    item(*form_, "WindowCascadeItem")->trigger();
    // Cascading only has to give the two windows different top-left corners.
    QVERIFY(geometries()[0].topLeft() != geometries()[1].topLeft());
    item(*form_, "WindowMinimizeItem")->trigger();
    for (QMdiSubWindow* sub : form_->mdiArea()->subWindowList())
        QVERIFY(sub->isMinimized());
}

void TestMainForm::tileRectsCoverTheArea_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("oneAboveOther");
    QTest::addColumn<int>("lanes"); // distinct left edges (or top edges)
    for (bool above : {true, false}) {
        const char* way = above ? "one above other" : "side by side";
        // The expected lanes grow slowly with the count: 1 for up to 3 windows, 2 for 4 and 5, 3
        // for 9 and 10. In every listed row that is the integer square root of count.
        for (auto [count, lanes] :
             {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {9, 3}, {10, 3}})
            QTest::addRow("%d %s", count, way) << count << above << lanes;
    }
}

// Every point of the area belongs to exactly one window.
void TestMainForm::tileRectsCoverTheArea() {
    QFETCH(int, count);
    QFETCH(bool, oneAboveOther);
    QFETCH(int, lanes);
    // An offset area with odd sides, so the split has remainders to hand out and a rect computed
    // from the wrong origin would fall outside.
    const QRect area(3, 5, 797, 451);
    const QVector<QRect> rects =
        tileRects(area, count, oneAboveOther ? Tiling::OneAboveOther : Tiling::SideBySide);
    QCOMPARE(rects.size(), count);
    QSet<int> laneEdges;
    qint64 covered = 0;
    // Each rect lies inside the area, no two overlap, and their areas add up to the whole.
    // Together these mean the rects cover the area with no gap and no overlap.
    for (int i = 0; i < rects.size(); ++i) {
        QVERIFY(area.contains(rects[i]));
        covered += qint64(rects[i].width()) * rects[i].height();
        for (int j = i + 1; j < rects.size(); ++j)
            QVERIFY(!rects[i].intersects(rects[j]));
        // With one window above another the lanes are columns, told apart by left edge; side by
        // side they are rows, told apart by top edge.
        laneEdges << (oneAboveOther ? rects[i].left() : rects[i].top());
    }
    QCOMPARE(covered, qint64(area.width()) * area.height());
    QCOMPARE(int(laneEdges.size()), lanes);
}

// The hint of the menu item being browsed, by the short|long rule.
void TestMainForm::menuHints() {
    // menuShown is the hint expected once the menu opens and shown the one expected once the item
    // is highlighted; an empty one means the status bar must end up cleared.
    const struct {
        const char* menu;
        const char* menuShown;
        const char* item;
        const char* shown;
    } cases[] = {{"File1", "Основные команды", "FileExitItem", "Выйти из приложения"},
                 {"File1", "Основные команды", "N6", ""},
                 {"ables1", "", "N2", "Показать дома в виде дерева"},
                 {"ables1", "", "SVEDOBORG1", "Показать сведения об организации"},
                 {"Window1", "Window related commands", "WindowTileItem2", "Tile Vertically"},
                 {"Help1", "Help topics", "N8", ""}};
    item(*form_, "Nfhbas1")->trigger(); // the Window commands need a window
    for (const auto& c : cases) {
        QMenu* menu = form_->findChild<QMenu*>(QLatin1String(c.menu));
        // A stale message is set first, so an expected empty hint proves the frame cleared the bar
        // rather than leaving it alone.
        form_->statusBar()->showMessage(QStringLiteral("stale"));
        form_->menuBar()->setActiveAction(menu->menuAction());
        // The popup opens through the event loop, so the check waits for it.
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(form_->statusBar()->currentMessage(), QString::fromUtf8(c.menuShown));
        // Highlighting the item replaces the menu's hint with the item's own, or with nothing when
        // the item has none, as for N6 and N8.
        menu->setActiveAction(item(*form_, c.item));
        QCOMPARE(form_->statusBar()->currentMessage(), QString::fromUtf8(c.shown));
        // Hidden again, so the next case opens its menu from a closed state.
        menu->hide();
    }
}

// Outside menus: the hint of the control under the pointer, or of the
// nearest enclosing control that has one, or nothing.
void TestMainForm::controlHints() {
    // The test builds its own window: a panel with a hint, a button with its own hint and a plain
    // button without one.
    auto* window = new QWidget;
    window->resize(300, 200);
    auto* panel = new QWidget(window);
    panel->setGeometry(0, 0, 200, 200);
    // setHint takes "short|long", and the status bar is expected to show the part after the bar.
    setHint(panel, QStringLiteral("Панель|Панель с кнопками"));
    auto* button = new QPushButton(panel);
    button->setGeometry(10, 10, 80, 30);
    setHint(button, QStringLiteral("Добавить|Добавить запись"));
    auto* plain = new QPushButton(panel);
    plain->setGeometry(10, 100, 80, 30);
    QMdiSubWindow* sub = form_->mdiArea()->addSubWindow(window);
    sub->resize(400, 300);
    sub->show();
    // A short wait lets the new sub-window appear and lay out before the pointer moves.
    QTest::qWait(20);

    // The plain button has no hint, so the panel's shows. The window area outside the panel has
    // none, so the bar empties. The last move shows that a hint comes back after being cleared.
    const struct {
        QWidget* widget;
        QPoint at;
        const char* shown;
    } moves[] = {{button, {5, 5}, "Добавить запись"},
                 {panel, {150, 60}, "Панель с кнопками"},
                 {button, {5, 5}, "Добавить запись"},
                 {plain, {5, 5}, "Панель с кнопками"},
                 {window, {250, 100}, ""},
                 {button, {5, 5}, "Добавить запись"}};
    for (const auto& move : moves) {
        // Through the window, so that the pointer crosses the controls.
        QTest::mouseMove(form_->windowHandle(), move.widget->mapTo(form_, move.at));
        // Hover handling runs through the event loop, so each expected hint is polled for.
        QTRY_COMPARE(form_->statusBar()->currentMessage(), QString::fromUtf8(move.shown));
    }
}

// The two update commands say which version is installed and how a new one
// is obtained; they open nothing.
void TestMainForm::updateCommands_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    QTest::newRow("N11") << "N11"
                         << "Проверить обновления через Интернет";
    QTest::newRow("FAQ1") << "FAQ1"
                          << "Обновление через веб-узел разработчика";
}

void TestMainForm::updateCommands() {
    QFETCH(QString, item);
    QFETCH(QString, caption);
    ::item(*form_, item.toLatin1())->trigger();
    // Exactly one message is expected, with the Information icon and the command's caption as its
    // title.
    QCOMPARE(desktop_->messages.size(), 1);
    const QString shown = desktop_->messages.first();
    QVERIFY2(shown.startsWith(QString::number(QMessageBox::Information) + ' ' + caption + ": "),
             qPrintable(shown));
    // The text must name the installed version, mention the supplier and the installation, and
    // point to the backup command.
    for (const char* part : {"Установлена версия ZHILMER™ v 2.1.", "поставщик", "Установка",
                             "Резервная копия базы данных"})
        QVERIFY2(shown.contains(QString::fromUtf8(part)), part);
    // Neither command opens a document or a window.
    QVERIFY(desktop_->opened.isEmpty());
    QVERIFY(form_->mdiArea()->subWindowList().isEmpty());
}

// The commands whose work is not part of this program and, with no database
// open, the database commands that need one change nothing. (Save-as with no
// database writes the sample: see test_session; the reports' commands are
// tested in test_report_commands.)
void TestMainForm::inertCommands() {
    const char* names[] = {"N21", "N31", "NewPeriod1"};
    // Top-level widgets are counted, so any dialog or window a command opens on its own shows up
    // as a change.
    const int windows = QApplication::topLevelWidgets().size();
    for (const char* name : names) {
        QAction* action = item(*form_, name);
        // A null action means no action of that name is in the frame, and QVERIFY2 reports which.
        QVERIFY2(action, name);
        action->trigger();
    }
    QVERIFY(form_->mdiArea()->subWindowList().isEmpty());
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QVERIFY(desktop_->opened.isEmpty());
    QVERIFY(desktop_->messages.isEmpty());
    QCOMPARE(desktop_->dialogs, 0);
}

void TestMainForm::editCommands() {
    // Two plain windows, each with its own text field.
    form_->CreateMDIChild(QStringLiteral("A"));
    auto* first = form_->mdiArea()->activeSubWindow()->findChild<QPlainTextEdit*>();
    form_->CreateMDIChild(QStringLiteral("B"));
    auto* second = form_->mdiArea()->activeSubWindow()->findChild<QPlainTextEdit*>();
    // The clipboard is emptied, so the check after the cut proves the cut wrote to it.
    QApplication::clipboard()->clear();

    form_->mdiArea()->setActiveSubWindow(form_->mdiArea()->subWindowList().first());
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("rate 7.30"));
    first->selectAll();
    // Ctrl+X on a full selection moves the whole text to the clipboard.
    QTest::keyClick(first, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(first->toPlainText(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("rate 7.30"));

    form_->mdiArea()->setActiveSubWindow(form_->mdiArea()->subWindowList().last());
    second->setFocus();
    // Two pastes into the other window append the clipboard text twice.
    QTest::keyClick(second, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(second, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(second->toPlainText(), QStringLiteral("rate 7.30rate 7.30"));

    // The actions themselves, as the frame runs them.
    second->selectAll();
    // Cleared again, so that EditCopy1 is what fills it.
    QApplication::clipboard()->clear();
    // The frame's actions act on the focused field, here the second one with all its text
    // selected.
    item(*form_, "EditCopy1")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("rate 7.30rate 7.30"));
    second->setReadOnly(true);
    item(*form_, "EditCut1")->trigger(); // cut needs an editable field
    // On a read-only field the cut changes nothing.
    QCOMPARE(second->toPlainText(), QStringLiteral("rate 7.30rate 7.30"));
    second->setReadOnly(false);
    // Moving to the end drops the selection left by selectAll; otherwise the paste would replace
    // the whole text with "!".
    second->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral("!"));
    item(*form_, "EditPaste1")->trigger();
    QCOMPARE(second->toPlainText(), QStringLiteral("rate 7.30rate 7.30!"));
}

void TestMainForm::exitClosesTheFrame() {
    // An open plain window must not hold up the exit.
    form_->CreateMDIChild(QStringLiteral("NONAME1"));
    QPointer<QMdiSubWindow> child = form_->mdiArea()->subWindowList().first();
    item(*form_, "FileExitItem")->trigger();
    // Exit only closes the frame; the object stays alive for cleanup to delete.
    QVERIFY(!form_->isVisible());
    QVERIFY(QApplication::activeModalWidget() == nullptr); // no question asked
}

// Tearing the frame down with every kind of child window open, some of them
// minimized, runs no handler of the frame or of a work window on an object
// that is already half destroyed (the sanitizer build and Qt's own checks in
// a debug build stop the program if one does).
void TestMainForm::destroyedWithChildrenOpen() {
    // Every work window that the Данные and Расчеты menus open, plus two plain windows: eight in
    // all.
    form_->SVEDOBORG1Click();
    form_->N3Click();
    form_->N2Click();
    form_->Nfhbas1Click();
    form_->N9Click();
    form_->N7Click();
    form_->FileNew1Execute();
    form_->FileNew1Execute();
    QMdiArea* area = form_->mdiArea();
    QCOMPARE(area->subWindowList().size(), 8);
    // One window is minimized and a middle one made active, so teardown meets mixed window states.
    area->subWindowList().at(1)->showMinimized();
    area->setActiveSubWindow(area->subWindowList().at(3));
    QPointer<QMdiSubWindow> last = area->subWindowList().last();
    delete form_;
    // Cleared so that cleanup's delete does nothing.
    form_ = nullptr;
    // The child windows die with the frame, and destroying the frame also resets the global
    // MainForm.
    QVERIFY(last.isNull());
    QCOMPARE(MainForm, nullptr);
}

QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
