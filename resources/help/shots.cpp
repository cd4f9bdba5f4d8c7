// The help's pictures: screenshots of the program's own windows, made from
// the real widgets on the offscreen platform, and the small icons of the
// table of contents. Usage: zhilmer-shots <output folder>
//
// Every picture is one row of the table below: the window to open (as its
// menu command opens it), what to do in it (widen it, switch a tab, select a
// tree node or a grid cell, choose a radio button) and the control to
// photograph. A control or a tab that does not exist
// stops the build with a message naming it, so a renamed control cannot
// leave a stale or missing picture behind. The dialog of "Файл" ›
// "Подключиться к серверу..." is photographed on its own, filled in as in the
// help's example.

#include "app/MAIN.h"
#include "app/ServerDialog.h"
#include "app/WorkWindows.h"
#include "app/startup.h"
#include "toolkit/StringGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdio>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace {

// The work windows, by short names for the table below.
constexpr WorkWindowId kOrg = WorkWindowId::Organisation;
constexpr WorkWindowId kParams = WorkWindowId::Parameters;
constexpr WorkWindowId kDoma = WorkWindowId::Objects;
constexpr WorkWindowId kTarify = WorkWindowId::Tariffs;
constexpr WorkWindowId kPribyl = WorkWindowId::Profit;
constexpr WorkWindowId kUprav = WorkWindowId::Overhead;

const char* const kCleaning = "Уборка мест общего пользования";
const char* const kBuilding = "Ленина, 100";

struct Step {
    enum Kind { Tab, Node, Cell, Radio, Widen } kind;
    const char* name;      // object name of the tab, tree, grid or radio group
    const char* text = ""; // node text (Node)
    int col = 0;           // column (Cell), choice index (Radio) or pixels wider (Widen)
    int row = 0;           // row (Cell)
};

Step tab(const char* name) {
    return {Step::Tab, name};
}
Step node(const char* tree, const char* text) {
    return {Step::Node, tree, text};
}
Step cell(const char* grid, int col, int row) {
    return {Step::Cell, grid, "", col, row};
}
// Makes the window wider, as the user may drag its edge, so that the wide
// grids of its tabs show all their columns.
Step widen(int pixels) {
    return {Step::Widen, "", "", pixels};
}
Step radio(const char* group, int index) {
    return {Step::Radio, group, "", index};
}

struct Shot {
    const char* file;
    WorkWindowId window;
    std::vector<Step> steps;
    const char* control; // object name to photograph (a control of the window, the main
                         // window or one of its menus); nullptr: the whole child window
};

// The tariffs window, widened, with the sample group selected and the
// sample work's cell under `col` clicked, which brings the tab area forward.
std::vector<Step> tarifyWork(int col) {
    return {widen(900), node("TreeView2", kCleaning), cell("StringGrid13", col, 3)};
}

// The management overhead window, widened, on the tab `tabs`.
std::vector<Step> upravTab(std::initializer_list<const char*> tabs) {
    std::vector<Step> steps = {widen(850)};
    for (const char* name : tabs)
        steps.push_back(tab(name));
    return steps;
}

const std::vector<Shot>& shots() {
    static const std::vector<Shot> table = {
        // The main window with the tariffs window open, and its menus.
        {"s_main.png", kTarify, {node("TreeView2", kCleaning)}, "MainForm"},
        {"m_file.png", kTarify, {}, "File1"},
        {"m_data.png", kTarify, {}, "ables1"},
        {"m_calc.png", kTarify, {}, "N4"},
        {"m_rep.png", kTarify, {}, "N5"},
        {"m_win.png", kTarify, {}, "Window1"},
        {"m_help.png", kTarify, {}, "Help1"},
        // Данные > Сведения об организации
        {"o_org.png", kOrg, {}, nullptr},
        {"o_codes.png", kOrg, {tab("TabSheet2")}, nullptr},
        {"o_usn1.png", kOrg, {tab("TabSheet2"), radio("RadioGroup1", 1)}, "TabSheet2"},
        {"o_usn2.png", kOrg, {tab("TabSheet2"), radio("RadioGroup1", 2)}, "TabSheet2"},
        {"o_extra.png", kOrg, {tab("TabSheet3")}, nullptr},
        // Данные > Параметры расчета
        {"r_par.png", kParams, {}, nullptr},
        // Данные > Объекты, работы и услуги
        {"d_main.png", kDoma, {widen(330), node("TreeView1", kBuilding)}, nullptr},
        {"d_bar.png", kDoma, {}, "Panel1"},
        {"d_tree.png", kDoma, {}, "TreeView1"},
        {"d_maint.png", kDoma, {tab("TabSheet2")}, nullptr},
        {"d_minor.png", kDoma, {tab("TabSheet3")}, "PageControl1"},
        {"d_cur.png", kDoma, {tab("TabSheet4")}, "PageControl1"},
        {"d_cap.png", kDoma, {tab("TabSheet5")}, "PageControl1"},
        {"d_util.png", kDoma, {tab("TabSheet6")}, "PageControl1"},
        // Расчеты > Тарифы
        {"t_open.png", kTarify, {}, nullptr},
        {"t_group.png", kTarify, tarifyWork(9), nullptr},
        {"t_bar.png", kTarify, {}, "Panel1"},
        {"t_sum.png", kTarify, {node("TreeView2", kCleaning)}, "StringGrid13"},
        {"t_par.png", kTarify, tarifyWork(1), nullptr},
        {"t_wage.png", kTarify, tarifyWork(7), "PageControl1"},
        {"t_mat.png", kTarify, tarifyWork(9), "PageControl1"},
        {"t_fuel.png", kTarify, tarifyWork(10), "PageControl1"},
        {"t_depr.png", kTarify, tarifyWork(11), "PageControl1"},
        {"t_rep.png", kTarify, tarifyWork(12), "PageControl1"},
        {"t_tool.png", kTarify, tarifyWork(13), "PageControl1"},
        {"t_prot.png", kTarify, tarifyWork(14), "PageControl1"},
        {"t_oth.png", kTarify, tarifyWork(15), "PageControl1"},
        {"t_nonop.png", kTarify, tarifyWork(6), "PageControl1"},
        {"t_prof.png", kTarify, tarifyWork(4), "PageControl1"},
        // Расчеты > Прибыль
        {"p_main.png", kPribyl, {}, nullptr},
        {"p_grid.png", kPribyl, {}, "StringGrid2"},
        {"p_tax.png", kPribyl, {}, "PageControl1"},
        // Расчеты > Управление (общеэксплуатационные расходы)
        {"u_main.png", kUprav, upravTab({}), nullptr},
        {"u_sum.png", kUprav, {}, "StringGrid23"},
        {"u_wage.png", kUprav, upravTab({"TabSheet2"}), "PageControl1"},
        {"u_fuel.png", kUprav, upravTab({"TabSheet4"}), "PageControl1"},
        {"u_depr.png", kUprav, upravTab({"TabSheet5"}), "PageControl1"},
        {"u_rep.png", kUprav, upravTab({"TabSheet6"}), "PageControl1"},
        {"u_tool.png", kUprav, upravTab({"TabSheet7"}), "PageControl1"},
        {"u_prot.png", kUprav, upravTab({"TabSheet8"}), "PageControl1"},
        {"u_oth.png", kUprav, upravTab({"TabSheet9"}), "PageControl1"},
        {"u_nonop.png", kUprav, upravTab({"TabSheet10"}), "PageControl1"},
        {"u_prof.png", kUprav, upravTab({"TabSheet11"}), "PageControl1"},
        // the twelve kinds of other direct expenses, one sub-tab each
        {"u_post.png", kUprav, upravTab({"TabSheet9", "TabSheet3"}), "PageControl2"},
        {"u_comp.png", kUprav, upravTab({"TabSheet9", "TabSheet12"}), "PageControl2"},
        {"u_stat.png", kUprav, upravTab({"TabSheet9", "TabSheet13"}), "PageControl2"},
        {"u_trip.png", kUprav, upravTab({"TabSheet9", "TabSheet14"}), "PageControl2"},
        {"u_tran.png", kUprav, upravTab({"TabSheet9", "TabSheet15"}), "PageControl2"},
        {"u_cons.png", kUprav, upravTab({"TabSheet9", "TabSheet16"}), "PageControl2"},
        {"u_repr.png", kUprav, upravTab({"TabSheet9", "TabSheet17"}), "PageControl2"},
        {"u_bld.png", kUprav, upravTab({"TabSheet9", "TabSheet18"}), "PageControl2"},
        {"u_edu.png", kUprav, upravTab({"TabSheet9", "TabSheet19"}), "PageControl2"},
        {"u_cred.png", kUprav, upravTab({"TabSheet9", "TabSheet20"}), "PageControl2"},
        {"u_adv.png", kUprav, upravTab({"TabSheet9", "TabSheet1"}), "PageControl2"},
        {"u_misc.png", kUprav, upravTab({"TabSheet9", "TabSheet21"}), "PageControl2"},
    };
    return table;
}

[[noreturn]] void fail(const Shot& shot, const QString& what) {
    throw std::runtime_error(
        QStringLiteral("%1: %2 (window \"%3\")")
            .arg(QString::fromLatin1(shot.file), what, workWindow(shot.window).caption())
            .toStdString());
}

template <class T> T* named(QWidget* window, const Shot& shot, const char* name) {
    T* widget = window->findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        fail(shot, QStringLiteral("no control named %1").arg(QString::fromLatin1(name)));
    return widget;
}

// The control to photograph: a control of the child window, or the main
// window itself or one of its menus, dropped down.
QWidget* target(TMainForm& main, QMdiSubWindow* sub, const Shot& shot) {
    if (!shot.control)
        return sub;
    const QString name = QString::fromLatin1(shot.control);
    if (QWidget* own = sub->widget()->findChild<QWidget*>(name))
        return own;
    if (main.objectName() == name)
        return &main;
    QMenu* menu = main.findChild<QMenu*>(name);
    if (!menu)
        if (QAction* item = main.findChild<QAction*>(name))
            menu = item->menu();
    if (!menu)
        fail(shot, QStringLiteral("no control named %1").arg(name));
    menu->popup(main.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    return menu;
}

void apply(QWidget* window, const Shot& shot, const Step& step) {
    switch (step.kind) {
    case Step::Tab: {
        QWidget* page = named<QWidget>(window, shot, step.name);
        QTabWidget* tabs = nullptr;
        for (QWidget* up = page->parentWidget(); up && !tabs; up = up->parentWidget())
            tabs = qobject_cast<QTabWidget*>(up);
        if (!tabs || tabs->indexOf(page) < 0)
            fail(shot, QStringLiteral("%1 is not a tab").arg(QString::fromLatin1(step.name)));
        tabs->setCurrentWidget(page);
        break;
    }
    case Step::Node: {
        auto* tree = named<QTreeWidget>(window, shot, step.name);
        const auto found =
            tree->findItems(QString::fromUtf8(step.text), Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            fail(shot, QStringLiteral("no node \"%1\" in %2")
                           .arg(QString::fromUtf8(step.text), QString::fromLatin1(step.name)));
        tree->setCurrentItem(found.first());
        break;
    }
    case Step::Cell:
        named<StringGrid>(window, shot, step.name)->selectCellAt(step.col, step.row);
        break;
    case Step::Radio: {
        auto* group = named<QWidget>(window, shot, step.name);
        const auto buttons = group->findChildren<QAbstractButton*>();
        if (step.col >= buttons.size())
            fail(shot, QStringLiteral("%1 has no choice %2")
                           .arg(QString::fromLatin1(step.name))
                           .arg(step.col));
        buttons.at(step.col)->click();
        break;
    }
    case Step::Widen: {
        QWidget* frame = window->parentWidget();
        frame->resize(frame->width() + step.col, frame->height());
        break;
    }
    }
    QApplication::processEvents();
}

void take(TMainForm& main, const Shot& shot, const QDir& out) {
    main.mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    const WorkWindow& work = workWindow(shot.window);
    (main.*work.click)();
    QApplication::processEvents();
    QMdiSubWindow* sub = main.mdiArea()->activeSubWindow();
    if (!sub || sub->windowTitle() != work.caption())
        fail(shot, QStringLiteral("the window did not open"));
    sub->move(0, 0);
    QWidget* window = sub->widget();
    for (const Step& step : shot.steps)
        apply(window, shot, step);
    QWidget* widget = target(main, sub, shot);
    if (!widget->isVisible())
        fail(shot, QStringLiteral("%1 is not on view").arg(QString::fromLatin1(shot.control)));
    const bool saved = widget->grab().save(out.filePath(QString::fromLatin1(shot.file)), "PNG");
    if (QMenu* menu = qobject_cast<QMenu*>(widget))
        menu->hide();
    if (!saved)
        fail(shot, QStringLiteral("cannot write the picture"));
}

// The connection dialog as a user fills it in, the password left empty so
// that it comes from ~/.pgpass.
void takeServerDialog(QWidget* main, const QDir& out) {
    ServerDialog dialog(QStringLiteral("Подключение к серверу"), main);
    dialog.hostEdit()->setText(QStringLiteral("server.local"));
    dialog.portEdit()->setValue(5432);
    dialog.databaseEdit()->setText(QStringLiteral("org"));
    dialog.userEdit()->setText(QStringLiteral("ivanova"));
    // As the dialog opens with an address remembered: on the password.
    dialog.passwordEdit()->setFocus();
    dialog.show();
    QApplication::processEvents();
    if (!dialog.grab().save(out.filePath(QStringLiteral("f_server.png")), "PNG"))
        throw std::runtime_error("f_server.png: cannot write the picture");
}

// The icons of the table of contents, 16 x 16: a closed and an open book
// for headings, a page for topics, the plus and minus of the folding tree
// and a blank that stands in their place on a leaf.
void drawIcons(const QDir& out) {
    const QColor ink(0x33, 0x4d, 0x80), paper(Qt::white), cover(0x4f, 0x7f, 0xc0);
    auto save = [&](const char* name, auto draw) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        draw(p);
        p.end();
        if (!image.save(out.filePath(QString::fromLatin1(name)), "PNG"))
            throw std::runtime_error(std::string("cannot write ") + name);
    };
    save("i_book.png", [&](QPainter& p) {
        p.setPen(ink);
        p.setBrush(cover);
        p.drawRect(3, 1, 10, 13);
        p.setBrush(paper);
        p.drawRect(5, 3, 6, 3);
    });
    save("i_open.png", [&](QPainter& p) {
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(1, 3, 6, 10);
        p.drawRect(8, 3, 6, 10);
        p.drawLine(3, 6, 5, 6);
        p.drawLine(10, 6, 12, 6);
        p.drawLine(3, 9, 5, 9);
        p.drawLine(10, 9, 12, 9);
    });
    save("i_page.png", [&](QPainter& p) {
        p.setPen(ink);
        p.setBrush(paper);
        QPainterPath sheet;
        sheet.moveTo(3, 1);
        sheet.lineTo(10, 1);
        sheet.lineTo(13, 4);
        sheet.lineTo(13, 14);
        sheet.lineTo(3, 14);
        sheet.closeSubpath();
        p.drawPath(sheet);
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(5, y, 11, y);
    });
    auto box = [&](QPainter& p, bool plus) {
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(3, 3, 8, 8);
        p.drawLine(5, 7, 9, 7);
        if (plus)
            p.drawLine(7, 5, 7, 9);
    };
    save("i_none.png", [](QPainter&) {});
    save("i_plus.png", [&](QPainter& p) { box(p, true); });
    save("i_minus.png", [&](QPainter& p) { box(p, false); });
}

} // namespace

int main(int argc, char** argv) {
    // The pictures show what a Russian user sees: the date pickers follow the
    // system's short date format, which for Russia is dd.MM.yyyy.
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zhilmer-shots <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    try {
        if (!out.exists())
            throw std::runtime_error("no folder " + std::string(argv[1]));
        setLanguageAndFont();
        setApplicationTitle();
        TMainForm main; // shows itself maximized
        main.show();
        QApplication::processEvents();
        for (const Shot& shot : shots())
            take(main, shot, out);
        takeServerDialog(&main, out);
        drawIcons(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zhilmer-shots: %s\n", e.what());
        return 1;
    }
    return 0;
}
