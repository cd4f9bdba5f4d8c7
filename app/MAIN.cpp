/*
 * The application's main MDI frame: it builds the actions and menus, opens work windows into a
 * QMdiArea, passes File-menu commands to a Session, arranges and lists the child windows, decides
 * whether clipboard commands apply, and keeps the status-bar hint in step with the pointer. The
 * constructor must call createActions before createMenus, because menus look actions up by object
 * name. Session::changed drives updateFileActions and window activation drives
 * updateWindowActions, so enabled states follow the open database and the set of child windows.
 * Work windows open through openByCaption, which reuses a window already shown under the same
 * caption instead of creating another.
 */
#include "app/MAIN.h"

#include "app/CHILDWIN.h"
#include "app/ImageList1.h"
#include "app/ImportDialog.h"
#include "app/NewPeriod.h"
#include "app/PeriodComparison.h"
#include "app/ReportCommands.h"
#include "app/ServerDialog.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "app/Tiling.h"
#include "app/WorkWindows.h"
#include "app/about.h"
#include "app/startup.h"
#include "engine/check.h"
#include "engine/results.h"
#include "help/HelpWindow.h"
#include "model/document.h"
#include "toolkit/Desktop.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/Hints.h"
#include "toolkit/KeyPress.h"
#include "windows/calc/check.h"
#include "windows/calc/comparison.h"
#include "windows/calc/payscaledialog.h"
#include "windows/calc/tarify.h"
#include "windows/input/DOMA.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// Set by the constructor and reset by the destructor only while it still points at that frame, so
// code outside the class can reach the live frame or see null.
TMainForm* MainForm = nullptr;

namespace {

// Each action gets an object name so later code, including createMenus and the update functions,
// can find it with findChild instead of keeping a member for it.
QAction* newAction(QObject* owner, const char* name, const QString& text) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The item is owned by the menu; an empty hint leaves the item without a status tip rather than
// setting a blank one.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QString& hint = {}) {
    QAction* item = newAction(menu, name, caption);
    if (!hint.isEmpty())
        setHint(item, hint);
    menu->addAction(item);
    return item;
}

void addSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

// A menu item linked to an action keeps its own caption and takes the
// action's hint, picture, enabled state and command.
QAction* addLinkedItem(QMenu* menu, const char* name, const QString& caption, QAction* action) {
    QAction* item = addItem(menu, name, caption);
    auto follow = [item, action] {
        item->setEnabled(action->isEnabled());
        item->setStatusTip(action->statusTip());
        item->setToolTip(action->toolTip());
        item->setIcon(action->icon());
    };
    follow();
    QObject::connect(action, &QAction::changed, item, follow);
    // Triggering the item fires the action itself, so the command lives in one place and its
    // shortcut and menu entry run the same handler.
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

// Both the menu and its menuAction carry the name, so a findChild lookup by that name can reach
// either; the hint goes on the menuAction, which is what the menu bar reports on hover.
QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption, const QString& hint = {}) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    if (!hint.isEmpty())
        setHint(menu->menuAction(), hint);
    return menu;
}

QMenu* addSubmenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

// reportCommands_ gets two callbacks instead of pointers: one returns the session as the document
// and the other returns the active child's widget, or null when no child window is active, so each
// call sees the state at that moment.
TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), mdiArea_(new QMdiArea(this)), session_(new Session(this)),
      reportCommands_(new ReportCommands([this]() -> model::Document& { return document(); },
                                         [this]() -> QWidget* {
                                             QMdiSubWindow* sub = mdiArea_->activeSubWindow();
                                             return sub ? sub->widget() : nullptr;
                                         },
                                         this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ZHILMER™ v 2.1"));
    mdiArea_->setObjectName(QStringLiteral("ClientArea"));
    // The empty client area takes the palette's Dark brush.
    mdiArea_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(mdiArea_);
    // Registered before actions and menus are built, so code reached during construction can
    // already use the global.
    MainForm = this;

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    // The fixed 19-pixel height is what resizeEvent measures the progress bar against.
    bar->setFixedHeight(19);
    bar->setSizeGripEnabled(false);
    bar->setAutoFillBackground(true);
    // The open database's file, shown only while one is open.
    databaseLabel_ = new QLabel(bar);
    databaseLabel_->setObjectName(QStringLiteral("DatabaseLabel"));
    bar->addPermanentWidget(databaseLabel_);
    databaseLabel_->hide();

    // Runs along the lower part of the status bar and 4 pixels past the
    // window's bottom edge; nothing advances it. It stays under the status
    // bar, whose hints it would otherwise cover.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // createMenus finds actions by object name; run in the other order, each lookup would return
    // null and addLinkedItem would dereference it.
    createActions();
    createMenus();
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &TMainForm::updateWindowActions);
    // Called once now because no activation signal has fired yet; with no child windows this
    // starts the window actions disabled.
    updateWindowActions();
    connect(session_, &Session::changed, this, &TMainForm::updateFileActions);
    updateFileActions();
    // An application-wide filter sees Enter and Leave for every widget, including children that
    // were created later; eventFilter keeps only those inside this frame.
    qApp->installEventFilter(this);
    // Runs last, so the frame is shown maximized only after its menus and actions exist.
    FormCreate();
}

TMainForm::~TMainForm() {
    // The area and its windows are destroyed after this part of the frame is
    // gone; the windows it then activates must not reach the frame's handlers.
    mdiArea_->disconnect(this);
    qApp->removeEventFilter(this);
    // Another frame that registered itself later keeps its entry.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::FormCreate() {
    setDecimalSeparator();
    showMaximized();
}

void TMainForm::createActions() {
    // All actions hang under this intermediate object; findChild searches recursively by default,
    // so lookups on the frame still find them.
    auto* list = new QObject(this);
    list->setObjectName(QStringLiteral("ActionList1"));
    auto action = [&](const char* name, const QString& text, void (TMainForm::*handler)(),
                      QKeySequence keys = {}) {
        QAction* a = newAction(list, name, text);
        a->setShortcut(keys);
        connect(a, &QAction::triggered, this, handler);
        // Adding the action to the frame is what makes its shortcut work while the frame's window
        // is active.
        addAction(a);
        return a;
    };
    action("FileNew1", QStringLiteral("&Создать"), &TMainForm::FileNew1Execute,
           QKeySequence(Qt::CTRL | Qt::Key_N));
    action("FileOpen1", QStringLiteral("&Открыть..."), &TMainForm::FileOpen1Execute,
           QKeySequence(Qt::CTRL | Qt::Key_O));
    setHint(action("FileExit1", QStringLiteral("В&ыход"), &TMainForm::FileExit1Execute),
            QStringLiteral("Выход|Выйти из приложения"));
    // HelpContents is the platform's standard help key, usually F1.
    action("ContextHelp1", QStringLiteral("Справка"), &TMainForm::ContextHelp1Execute,
           QKeySequence::HelpContents);
    setHint(action("HelpAbout1", QStringLiteral("&О программе"), &TMainForm::HelpAbout1Execute),
            QStringLiteral("О программе|Показать сведения о программе, номер версии и "
                           "авторские права"));

    QAction* cut = newAction(list, "EditCut1", QStringLiteral("&Вырезать"));
    QAction* copy = newAction(list, "EditCopy1", QStringLiteral("&Копировать"));
    QAction* paste = newAction(list, "EditPaste1", QStringLiteral("Вст&авить"));
    const struct {
        QAction* action;
        Qt::Key key;
        const char* command;
    } edits[] = {{cut, Qt::Key_X, "cut"}, {copy, Qt::Key_C, "copy"}, {paste, Qt::Key_V, "paste"}};
    for (const auto& edit : edits) {
        edit.action->setShortcut(QKeySequence(Qt::CTRL | edit.key));
        // Each edit action passes its command name; editCommand decides at trigger time whether it
        // applies to the focused widget.
        connect(edit.action, &QAction::triggered, this,
                [this, command = edit.command] { editCommand(command); });
        addAction(edit.action);
    }

    const struct {
        const char* name;
        const char* text;
        int picture;
    } windowActions[] = {{"WindowCascade1", "Cascade", 17},
                         {"WindowTileHorizontal1", "Tile Horizontally", 15},
                         {"WindowTileVertical1", "Tile Vertically", 16},
                         {"WindowMinimizeAll1", "Minimize All", -1}};
    // The window actions get no shortcut and are not added to the frame, so they act only through
    // their linked items in the Window menu; their commands are connected below by name.
    for (const auto& w : windowActions) {
        QAction* a = newAction(list, w.name, QLatin1String(w.text));
        setHint(a, QLatin1String(w.text));
        a->setIcon(imageList1(w.picture));
    }
    connect(findChild<QAction*>(QStringLiteral("WindowCascade1")), &QAction::triggered, this,
            &TMainForm::cascade);
    connect(findChild<QAction*>(QStringLiteral("WindowTileHorizontal1")), &QAction::triggered, this,
            [this] { tile(int(Tiling::OneAboveOther)); });
    connect(findChild<QAction*>(QStringLiteral("WindowTileVertical1")), &QAction::triggered, this,
            [this] { tile(int(Tiling::SideBySide)); });
    connect(findChild<QAction*>(QStringLiteral("WindowMinimizeAll1")), &QAction::triggered, this,
            &TMainForm::minimizeAll);
}

void TMainForm::createMenus() {
    // The menu bar's hovered signal only carries the item, so the hint is taken from its status
    // tip here.
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // The menu bar's own items show their hints while the pointer browses
    // them, before any menu is open.
    connect(bar, &QMenuBar::hovered, this,
            [this](QAction* item) { statusBar()->showMessage(item->statusTip()); });
    // handler connects an item to a frame slot; action finds an action made by createActions,
    // returning null if that name was never created.
    auto handler = [this](QAction* item, void (TMainForm::*method)()) {
        connect(item, &QAction::triggered, this, method);
    };
    auto action = [this](const char* name) { return findChild<QAction*>(QLatin1String(name)); };

    QMenu* file = addMenu(bar, "File1", QStringLiteral("Файл"), QStringLiteral("Основные команды"));
    handler(addItem(file, "N6", QStringLiteral("Создать базу данных")), &TMainForm::N6Click);
    handler(addItem(file, "N19", QStringLiteral("Сохранить базу данных как")),
            &TMainForm::N19Click);
    handler(addItem(file, "N10", QStringLiteral("Открыть базу данных")), &TMainForm::N10Click);
    connect(addItem(file, "ImportBuildings1", QStringLiteral("Импорт домов...")),
            &QAction::triggered, this, [this] { importBuildings(*session_, this); });
    connect(addItem(file, "NewPeriod1", QStringLiteral("Новый период...")), &QAction::triggered,
            this, [this] { newPeriod(*session_, this); });
    connect(addItem(file, "ConnectServer1", QStringLiteral("Подключиться к серверу...")),
            &QAction::triggered, this, [this] { connectToServer(*session_, this); });
    connect(addItem(file, "UploadToServer1", QStringLiteral("Выгрузить на сервер...")),
            &QAction::triggered, this, [this] { uploadOpenDatabase(*session_, this); });
    addSeparator(file, "N30");
    handler(addItem(file, "N21", QStringLiteral("Журнал")), &TMainForm::N21Click);
    handler(addItem(file, "N31", QStringLiteral("Резервная копия базы данных")),
            &TMainForm::N31Click);
    addSeparator(file, "N1");
    addLinkedItem(file, "FileExitItem", QStringLiteral("В&ыход"), action("FileExit1"));
    // The recent list is built when the menu is about to open, not here, so it reflects the
    // settings at that moment.
    connect(file, &QMenu::aboutToShow, this, [this, file] { fillRecentDatabases(file); });

    QMenu* data = addMenu(bar, "ables1", QStringLiteral("Данные"));
    QMenu* calc = addMenu(bar, "N4", QStringLiteral("Расчеты"));
    // The work-window table decides placement: entries marked Data go to the data menu and every
    // other entry goes to the calculations menu.
    for (const WorkWindow& window : workWindows())
        handler(addItem(window.menu == WorkWindow::Data ? data : calc, window.item,
                        QString::fromUtf8(window.itemText), QString::fromUtf8(window.hint)),
                window.click);
    connect(addItem(data, "PayScale1", QStringLiteral("Тарифная сетка..."),
                    QStringLiteral("Изменить базовую ставку и коэффициенты разрядов")),
            &QAction::triggered, this, [this] { editPayScale(this, document()); });
    handler(addItem(calc, "N32", QStringLiteral("Проверка данных"),
                    QStringLiteral("Проверка данных|Показать исходные данные, которые выглядят "
                                   "ошибочными")),
            &TMainForm::openDataCheck);

    // Each report command writes its filled workbook.
    QMenu* reports = addMenu(bar, "N5", QStringLiteral("Отчеты"));
    addItem(reports, "N15", QStringLiteral("Сведения об организации"));
    addItem(reports, "N17", QStringLiteral("Штатное расписание"));
    addItem(reports, "N16", QStringLiteral("Характеристика объектов"));
    addItem(reports, "N18", QStringLiteral("Перечень работ и услуг"));
    QMenu* tariffs = addSubmenu(reports, "N23", QStringLiteral("Тарифы"));
    addItem(tariffs, "N20", QStringLiteral("Тарифы на работы и услуги по объекту"));
    addItem(tariffs, "N22", QStringLiteral("Средние тарифы на работы и услуги по всем объектам"));
    QMenu* costs = addSubmenu(reports, "N24", QStringLiteral("Себестоимость"));
    addItem(costs, "N27", QStringLiteral("Полная себестоимость (произв. форма)"));
    addItem(costs, "N61", QStringLiteral("Полная себестоимость (форма 6-ж)"));
    QMenu* estimates = addSubmenu(reports, "N25", QStringLiteral("Сметы"));
    addItem(estimates, "N28", QStringLiteral("Локальная смета на работу, услугу"));
    addItem(estimates, "N29", QStringLiteral("Смета доходов и расходов"));
    addItem(reports, "N26", QStringLiteral("Налоги"));
    connect(addItem(reports, "ComparePeriods1", QStringLiteral("Сравнение периодов..."),
                    QStringLiteral("Сравнение периодов|Тарифы этого и другого периода по домам и "
                                   "работам: насколько и из-за чего они изменились")),
            &QAction::triggered, this, &TMainForm::comparePeriods);
    reportCommands_->addItems(reports);

    // The administration menu is created but its bar entry is hidden.
    addMenu(bar, "N12", QStringLiteral("Администрирование"))->menuAction()->setVisible(false);

    // Kept as a member because fillWindowList appends its window entries to this menu every time
    // it opens.
    Window1 =
        addMenu(bar, "Window1", QStringLiteral("Окно"), QStringLiteral("Window related commands"));
    addLinkedItem(Window1, "WindowCascadeItem", QStringLiteral("&Каскадом"),
                  action("WindowCascade1"));
    addLinkedItem(Window1, "WindowTileItem", QStringLiteral("Плитка &горизонтально"),
                  action("WindowTileHorizontal1"));
    addLinkedItem(Window1, "WindowTileItem2", QStringLiteral("Плитка &вертикально"),
                  action("WindowTileVertical1"));
    addLinkedItem(Window1, "WindowMinimizeItem", QStringLiteral("&Минимизировать все"),
                  action("WindowMinimizeAll1"));
    connect(Window1, &QMenu::aboutToShow, this, &TMainForm::fillWindowList);

    QMenu* help = addMenu(bar, "Help1", QStringLiteral("Помощь"), QStringLiteral("Help topics"));
    handler(addItem(help, "N8", QStringLiteral("&Содержание")), &TMainForm::N8Click);
    handler(addItem(help, "N11", QStringLiteral("Проверить обновления через Интернет")),
            &TMainForm::N11Click);
    handler(addItem(help, "FAQ1", QStringLiteral("Обновление через веб-узел разработчика")),
            &TMainForm::FAQ1Click);
    handler(addItem(help, "N13", QStringLiteral("Вопрос-ответ")), &TMainForm::N13Click);
    handler(addItem(help, "N14", QStringLiteral("База знаний службы техподдержки")),
            &TMainForm::N14Click);
    addLinkedItem(help, "HelpAboutItem", QStringLiteral("&О программе"), action("HelpAbout1"));
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // With a window height of 600 the bar spans y 587 to 604 across the full width; stacking it
    // under the status bar after every resize keeps the status bar drawn on top.
    ProgressBar1->setGeometry(0, height() - 13, width(), 17);
    ProgressBar1->stackUnder(statusBar());
}

// --- opening windows ---------------------------------------------------------

bool TMainForm::bringForward(const QString& caption) {
    // Every sub window whose title matches exactly is shown and activated, so with several matches
    // the last one in list order ends up active; the result is true if at least one matched.
    bool found = false;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        if (sub->windowTitle() != caption)
            continue;
        sub->show();
        mdiArea_->setActiveSubWindow(sub);
        sub->repaint();
        found = true;
    }
    return found;
}

QMdiSubWindow* TMainForm::addChild(QWidget* form, const QString& caption) {
    form->setWindowTitle(caption);
    // A window that set its client size keeps it; the others take the
    // frame's default size.
    const bool sized = form->testAttribute(Qt::WA_Resized);
    const QSize clientSize = form->size();
    QMdiSubWindow* sub = mdiArea_->addSubWindow(form);
    // Closing the sub window destroys it together with the form inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (sized)
        sub->resize(clientSize + sub->size() - sub->contentsRect().size());
    sub->show();
    // The frame may have placed it past the visible part of the area, with
    // its title bar's buttons out of reach.
    sub->move(placeInside(sub->geometry(), mdiArea_->viewport()->rect()).topLeft());
    sub->repaint();
    return sub;
}

model::Document& TMainForm::document() const {
    // The session serves as the document that every work window and the report commands work on.
    return *session_;
}

void TMainForm::openByCaption(const QString& caption, WorkWindowId window) {
    if (bringForward(caption))
        return;
    // The form comes from the work-window table; it is registered with the report commands and,
    // for the tariffs window, its recalculation signal leads to a data check.
    QWidget* form = workWindow(window).create(document());
    reportCommands_->watch(form);
    if (auto* tariffs = qobject_cast<TfrmTarify*>(form))
        connect(tariffs, &TfrmTarify::recalculated, this, &TMainForm::checkAfterRecalculation);
    addChild(form, caption);
}

namespace {

// The same text is both the window's caption and the key bringForward looks for, so a second
// request reuses the open check window.
const QString dataCheckCaption = QStringLiteral("Проверка данных");

// The window of the active child, if it is a `Window`.
template <class Window> Window* activeChild(QMdiArea* area) {
    QMdiSubWindow* sub = area->activeSubWindow();
    return sub ? qobject_cast<Window*>(sub->widget()) : nullptr;
}

} // namespace

void TMainForm::openDataCheck() {
    if (bringForward(dataCheckCaption))
        return;
    auto* check = new TfrmCheck(document());
    connect(check, &TfrmCheck::openRequested, this, &TMainForm::openFinding);
    addChild(check, dataCheckCaption);
}

void TMainForm::comparePeriods() {
    // An empty result means no other file was chosen, and no window opens.
    const std::optional<ComparedFile> other = chooseComparedFile(*session_, this);
    if (!other)
        return;
    auto* comparison = new TfrmComparison(document(), other->organisation, other->path);
    // The lambda reads the comparison and the sample flag only when the report is requested, so it
    // reports the window's current comparison.
    connect(comparison, &TfrmComparison::reportRequested, this, [this, comparison] {
        reportCommands_->runComparison(comparison->comparison(), document().isSample());
    });
    // The caption carries only the other file's name; this path does not call bringForward, so
    // each chosen comparison opens a window of its own.
    addChild(comparison,
             QStringLiteral("Сравнение периодов: %1").arg(QFileInfo(other->path).fileName()));
}

void TMainForm::checkAfterRecalculation() {
    // The check window opens only if the recalculated results produce at least one finding; with
    // none, recalculation stays quiet.
    if (!engine::checkData(document().organisation(), engine::results(document())).empty())
        openDataCheck();
}

void TMainForm::openFinding(const engine::Finding& finding) {
    switch (finding.place) {
    case engine::Finding::Parameters:
        N3Click();
        return;
    case engine::Finding::Management:
        N7Click();
        return;
    case engine::Finding::Building:
        N2Click();
        // After N2Click the objects window is the active child, either found again or just added,
        // which is why it can be looked up as the active window here.
        if (auto* objects = activeChild<TfrmDOMA>(mdiArea_))
            for (QTreeWidgetItemIterator it(objects->TreeView1); *it; ++it)
                if ((*it)->data(0, Qt::UserRole) == finding.buildingId)
                    objects->TreeView1->setCurrentItem(*it);
        return;
    case engine::Finding::Work:
        // The tariffs window is opened or brought forward first, then moved to the finding's
        // building and work.
        Nfhbas1Click();
        if (auto* tariffs = activeChild<TfrmTarify>(mdiArea_))
            tariffs->openOn(finding.buildingId, finding.workId);
        return;
    }
}

// Each Create function opens one fixed work window under the caption it is given; the matching
// Click handlers below pass the caption from the work-window table.
void TMainForm::CreateSVED_OB_ORG(const QString& caption) {
    openByCaption(caption, WorkWindowId::Organisation);
}
void TMainForm::CreateSVED_O_RAS(const QString& caption) {
    openByCaption(caption, WorkWindowId::Parameters);
}
void TMainForm::CreateDOMA(const QString& caption) {
    openByCaption(caption, WorkWindowId::Objects);
}
void TMainForm::CreateTARIFY(const QString& caption) {
    openByCaption(caption, WorkWindowId::Tariffs);
}
void TMainForm::CreatePRIBYL(const QString& caption) {
    openByCaption(caption, WorkWindowId::Profit);
}
void TMainForm::CreateUprav(const QString& caption) {
    openByCaption(caption, WorkWindowId::Overhead);
}

void TMainForm::SVEDOBORG1Click() {
    CreateSVED_OB_ORG(workWindow(WorkWindowId::Organisation).caption());
}
void TMainForm::N3Click() {
    CreateSVED_O_RAS(workWindow(WorkWindowId::Parameters).caption());
}
void TMainForm::N2Click() {
    CreateDOMA(workWindow(WorkWindowId::Objects).caption());
}
void TMainForm::Nfhbas1Click() {
    CreateTARIFY(workWindow(WorkWindowId::Tariffs).caption());
}
void TMainForm::N9Click() {
    CreatePRIBYL(workWindow(WorkWindowId::Profit).caption());
}
void TMainForm::N7Click() {
    CreateUprav(workWindow(WorkWindowId::Overhead).caption());
}

void TMainForm::CreateMDIChild(const QString& name) {
    // The name is both the window's caption and, when it names an existing file rather than a
    // folder, the file loaded into it; any other name leaves the window empty.
    auto* child = new TMDIChild;
    addChild(child, name);
    const QFileInfo file(name);
    if (file.exists() && !file.isDir())
        child->loadFile(file.filePath());
}

void TMainForm::FileNew1Execute() {
    // The number is the count of open child windows plus one, so with two windows open the new one
    // is named NONAME3.
    CreateMDIChild(QStringLiteral("NONAME") +
                   QString::number(mdiArea_->subWindowList().size() + 1));
}

QFileDialog* TMainForm::OpenDialog() {
    // The dialog is built once on first use and kept, so its folder and selection carry over from
    // one use to the next.
    if (!openDialog_) {
        openDialog_ = new QFileDialog(this, QStringLiteral("Укажите файл базы данных:"));
        openDialog_->setObjectName(QStringLiteral("OpenDialog"));
        openDialog_->setNameFilter(QStringLiteral("База данных ZHILMER (*.db)"));
        openDialog_->setFileMode(QFileDialog::ExistingFile);
        openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    }
    return openDialog_;
}

void TMainForm::FileOpen1Execute() {
    const QString path = desktop().chooseFile(*OpenDialog());
    // An empty path means nothing was chosen.
    if (!path.isEmpty())
        CreateMDIChild(path);
}

// --- the File menu -------------------------------------------------------------

void TMainForm::N6Click() {
    session_->create();
}

void TMainForm::N19Click() {
    session_->saveAs();
}

void TMainForm::N10Click() {
    session_->open(*OpenDialog());
}

// The journal of the open database, in a plain-text window of its own, kept
// up to date while it is open.
TMDIChild* TMainForm::journalWindow() const {
    // A window is recognised as the journal by object name; N21Click is the code here that gives
    // that name, and always to a TMDIChild, which the cast relies on.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (sub->widget()->objectName() == QLatin1String("Journal"))
            return static_cast<TMDIChild*>(sub->widget());
    return nullptr;
}

void TMainForm::N21Click() {
    if (TMDIChild* journal = journalWindow()) {
        // After addSubWindow the journal's parent widget is the QMdiSubWindow that holds it.
        auto* sub = static_cast<QMdiSubWindow*>(journal->parentWidget());
        sub->show();
        mdiArea_->setActiveSubWindow(sub);
        return;
    }
    auto* journal = new TMDIChild;
    journal->setObjectName(QStringLiteral("Journal"));
    journal->Memo1->setReadOnly(true);
    // The journal's entries are shown one per line; updateFileActions rewrites this text whenever
    // the session changes.
    journal->Memo1->setPlainText(session_->journal().join(QLatin1Char('\n')));
    addChild(journal, QStringLiteral("Журнал"));
}

void TMainForm::N31Click() {
    session_->backup();
}

// The databases opened last, numbered, between the commands and "Выход";
// rebuilt each time the menu opens, since another run may have changed them.
void TMainForm::fillRecentDatabases(QMenu* file) {
    // Deleting an action also removes it from the menu; the name prefix matches both the numbered
    // entries and RecentSeparator, so nothing is left over from the last time the menu opened.
    for (QAction* old : file->actions())
        if (old->objectName().startsWith(QLatin1String("Recent")))
            delete old;
    const QStringList paths = settings::recentDatabases();
    if (paths.isEmpty())
        return;
    QAction* before = findChild<QAction*>(QStringLiteral("FileExitItem"));
    // With paths a and b the menu gains "&1 a", "&2 b" and then a separator, all placed just above
    // the exit item.
    for (int i = 0; i < paths.size(); ++i) {
        auto* item = new QAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(paths[i])), file);
        item->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
        // The path is copied into the lambda so the entry still opens the right file after paths
        // goes out of scope.
        const QString path = paths[i];
        connect(item, &QAction::triggered, this, [this, path] { openDatabase(path); });
        file->insertAction(before, item);
    }
    QAction* separator = file->insertSeparator(before);
    separator->setObjectName(QStringLiteral("RecentSeparator"));
}

void TMainForm::openDatabase(const QString& path) {
    // A database that is already open is left as it is instead of being opened again.
    if (session_->isOpenFile(path))
        return;
    if (!QFileInfo::exists(path)) {
        // A missing file is dropped from the recent list before the warning, so its entry is gone
        // the next time the menu opens.
        settings::forgetDatabase(path);
        desktop().message(
            this, QMessageBox::Warning, QStringLiteral("База данных"),
            QStringLiteral("Файл «%1» не найден.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    session_->openFile(path);
}

// Backup and the journal need an open database; save-as with none open
// writes the built-in sample into a new file. An open journal window follows
// the journal.
void TMainForm::updateFileActions() {
    const bool open = session_->isOpen();
    // These names must match items created in createMenus; findChild would return null for any
    // other.
    for (const char* name : {"N21", "N31", "NewPeriod1"})
        findChild<QAction*>(QLatin1String(name))->setEnabled(open);
    if (TMDIChild* journal = journalWindow())
        journal->Memo1->setPlainText(session_->journal().join(QLatin1Char('\n')));
    databaseLabel_->setVisible(open);
    // The label shows the session's name for the database, with a read-only marker when the
    // session reports read-only.
    if (open)
        databaseLabel_->setText(session_->shownName() + (session_->readOnly()
                                                             ? QStringLiteral(" (только чтение)")
                                                             : QString()));
}

void TMainForm::FileExit1Execute() {
    close();
}

void TMainForm::N8Click() {
    // An empty topic makes openHelpTopic show the help's home page.
    openHelpTopic({});
}

void TMainForm::N11Click() {
    showUpdates(QStringLiteral("Проверить обновления через Интернет"));
}

void TMainForm::FAQ1Click() {
    showUpdates(QStringLiteral("Обновление через веб-узел разработчика"));
}

// Questions and answers and the knowledge base are sections of the help's
// support topic.
void TMainForm::N13Click() {
    openHelpTopic(QStringLiteral("support.html#faq"));
}

void TMainForm::N14Click() {
    openHelpTopic(QStringLiteral("support.html#kb"));
}

// F1 opens the topic of the active work window; elsewhere the help's first page.
void TMainForm::ContextHelp1Execute() {
    QString topic;
    // The active window's title is compared with each work window's caption; a window not in the
    // table, such as the data check or a journal, leaves the topic empty.
    if (const QMdiSubWindow* active = mdiArea_->activeSubWindow())
        for (const WorkWindow& w : workWindows())
            if (active->windowTitle() == w.caption())
                topic = QString::fromUtf8(w.helpTopic);
    openHelpTopic(topic);
}

void TMainForm::setHelpLocations(const HelpLocations& where) {
    // Stored only; the locations are read each time a help topic is opened.
    helpLocations_ = where;
}

// An empty page opens the help at its first page.
void TMainForm::openHelpTopic(const QString& page) {
    // When openHelpWindow returns null, no help is shown and nothing else happens.
    if (HelpWindow* help = openHelpWindow(this, helpLocations_))
        help->showTopic(page.isEmpty() ? help->file().homePage() : page);
}

// The program does not go on the Internet itself: it says which version is
// installed and how a new one comes.
void TMainForm::showUpdates(const QString& caption) {
    // The installed version shown is the frame's whole window title, substituted for %1.
    desktop().message(
        this, QMessageBox::Information, caption,
        QStringLiteral("Установлена версия %1.\n\n"
                       "Программа не обращается к Интернету сама. Новые версии "
                       "распространяет поставщик программы: обратитесь к нему по контактам из "
                       "договора на поставку (раздел справки «Техподдержка»).\n\n"
                       "Обновление устанавливается так же, как сама программа (раздел справки "
                       "«Установка»), поверх прежней версии; файлы баз данных (*.db) при этом "
                       "не меняются. Перед установкой сделайте резервную копию базы данных: "
                       "«Файл» › «Резервная копия базы данных».")
            .arg(windowTitle()));
}

void TMainForm::HelpAbout1Execute() {
    // AboutBox may be null, in which case the command does nothing; otherwise it runs as a modal
    // dialog.
    if (AboutBox)
        AboutBox->exec();
}

// --- the Window menu ---------------------------------------------------------

void TMainForm::updateWindowActions() {
    // The four window actions are enabled exactly when at least one child window exists, hidden or
    // minimized ones included.
    const bool any = !mdiArea_->subWindowList().isEmpty();
    for (const char* name :
         {"WindowCascade1", "WindowTileHorizontal1", "WindowTileVertical1", "WindowMinimizeAll1"})
        findChild<QAction*>(QLatin1String(name))->setEnabled(any);
}

void TMainForm::fillWindowList() {
    // Enabled states are refreshed here as well, since the menu may open before any activation
    // signal has updated them.
    updateWindowActions();
    // The entries from the previous opening are deleted, which removes them from the menu; the
    // linked items above them stay.
    qDeleteAll(windowListItems_);
    windowListItems_.clear();
    const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
    if (windows.isEmpty())
        return;
    windowListItems_.append(Window1->addSeparator());
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows.at(i);
        QString caption = sub->windowTitle();
        // Doubling '&' keeps a literal ampersand in a title from becoming a mnemonic.
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* entry = Window1->addAction(
            (i < 9 ? QStringLiteral("&%1 ") : QStringLiteral("%1 ")).arg(i + 1) + caption);
        // Only the active window is ticked; the others show no box.
        entry->setCheckable(sub == mdiArea_->activeSubWindow());
        entry->setChecked(entry->isCheckable());
        // QPointer lets an entry whose window has already closed do nothing instead of touching a
        // deleted window.
        connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(sub)] {
            if (!window)
                return;
            if (window->isMinimized())
                window->showNormal();
            mdiArea_->setActiveSubWindow(window);
        });
        windowListItems_.append(entry);
    }
}

void TMainForm::tile(int tiling) {
    QList<QMdiSubWindow*> windows;
    bool anyMinimized = false;
    // StackingOrder lists windows from bottom to top; prepending reverses that, so the topmost,
    // active window comes first. Minimized windows are only noted and hidden ones are skipped.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isMinimized())
            anyMinimized = true;
        else if (sub->isVisible())
            windows.prepend(sub); // the active window first
    }
    QRect area = mdiArea_->viewport()->rect();
    // Minimized windows keep their row along the bottom edge.
    if (anyMinimized)
        area.setBottom(area.bottom() - mdiArea_->fontMetrics().height() * 2);
    const QVector<QRect> rects = tileRects(area, int(windows.size()), Tiling(tiling));
    for (int i = 0; i < rects.size(); ++i) {
        // A maximized window is restored first, so the new geometry applies to its normal state.
        if (windows.at(i)->isMaximized())
            windows.at(i)->showNormal();
        windows.at(i)->setGeometry(rects.at(i));
        // A window that keeps its own size stays within the frame.
        windows.at(i)->move(placeInside(windows.at(i)->geometry(), area).topLeft());
    }
}

void TMainForm::cascade() {
    QList<QMdiSubWindow*> windows;
    QVector<QSize> sizes;
    // Windows are kept bottom to top, with their sizes at the moment of the call; minimized and
    // hidden windows take no part.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::StackingOrder)) {
        if (sub->isMinimized() || !sub->isVisible())
            continue;
        if (sub->isMaximized())
            sub->showNormal();
        windows << sub;
        sizes << sub->size();
    }
    if (windows.isEmpty())
        return;
    // Each window is offset from the one before by the style's title-bar height, read from the
    // first window's style.
    const int step =
        windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first());
    const QVector<QRect> rects = cascadeRects(mdiArea_->viewport()->rect(), sizes, step);
    for (int i = 0; i < rects.size(); ++i)
        windows.at(i)->setGeometry(rects.at(i));
}

void TMainForm::minimizeAll() {
    // Every child window is minimized, including hidden ones.
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        sub->showMinimized();
}

// --- the edit commands ---------------------------------------------------------

// Cut needs selected text in an editable field, copy selected text, paste
// text on the clipboard and an editable field.
void TMainForm::editCommand(const char* command) {
    QWidget* focus = QApplication::focusWidget();
    bool editable = false;
    bool selected = false;
    // Only line edits, plain-text edits and rich-text edits take part; with focus anywhere else
    // the command is ignored.
    if (auto* line = qobject_cast<QLineEdit*>(focus)) {
        editable = !line->isReadOnly();
        selected = line->hasSelectedText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        editable = !plain->isReadOnly();
        selected = plain->textCursor().hasSelection();
    } else if (auto* rich = qobject_cast<QTextEdit*>(focus)) {
        editable = !rich->isReadOnly();
        selected = rich->textCursor().hasSelection();
    } else {
        return;
    }
    const QByteArray name(command);
    // For a read-only line edit with selected text, copy is allowed while cut and paste are not;
    // an empty clipboard blocks paste.
    const bool allowed = name == "cut" ? editable && selected
                         : name == "copy"
                             ? selected
                             : editable && !QApplication::clipboard()->text().isEmpty();
    if (allowed)
        QMetaObject::invokeMethod(focus, command);
}

// --- hints ---------------------------------------------------------------------

// Qt shows a control's hint when the pointer enters it and clears it when
// the pointer leaves, even into an enclosing control that has a hint of its
// own. After every crossing, show the hint of the innermost control under the
// pointer that has one, or nothing.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = event->type() == QEvent::Enter;
    if ((enter || event->type() == QEvent::Leave) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Only widgets inside this frame's window count, so dialogs and other top-level windows
        // keep their own hint handling.
        if (widget->window() == this) {
            if (enter)
                hovered_ = widget;
            // One queued call covers every crossing delivered before it runs, so leaving one
            // control and entering the next gives a single update.
            if (!hoverHintQueued_) {
                hoverHintQueued_ = true;
                QMetaObject::invokeMethod(this, &TMainForm::showHoverHint, Qt::QueuedConnection);
            }
        }
    }
    // The event is never consumed; every widget still gets its own Enter and Leave.
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::showHoverHint() {
    // Cleared first, so a crossing that arrives while this runs can queue the next check.
    hoverHintQueued_ = false;
    QWidget* widget = hovered_;
    // The last entered widget may have been left since; this walks up to the nearest ancestor
    // still under the pointer, stopping at the frame.
    while (widget && widget != this && !widget->underMouse())
        widget = widget->parentWidget();
    if (widget == menuBar())
        return; // the menu bar shows the hint of the item under the pointer
    // The innermost widget with a non-empty status tip wins: a tipless line edit inside a group
    // box that has a tip shows the group box's tip.
    for (; widget && widget != this; widget = widget->parentWidget()) {
        if (!widget->statusTip().isEmpty()) {
            statusBar()->showMessage(widget->statusTip());
            return;
        }
    }
    // Nothing under the pointer has a tip, so the previous hint is cleared rather than left
    // showing.
    statusBar()->clearMessage();
}

// --- grid helpers ----------------------------------------------------------------

void TMainForm::AutoSizeGrid(StringGrid* grid) {
    // The grid wrappers forward to the shared grid helpers so code that calls the frame's methods
    // keeps working.
    autoSizeGrid(grid);
}

void TMainForm::ClearGrid(StringGrid* grid) {
    clearGrid(grid);
}

void TMainForm::KeyPress(QObject*, QChar& key) {
    // The sender is ignored; the key is passed by reference, so decimalPoint can replace the typed
    // character in place.
    decimalPoint(key);
}
