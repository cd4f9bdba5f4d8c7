// The program read on screen: labels at the fonts the geometry was drawn
// for, the toolkit's dialogs in Russian, and child windows that open and
// arrange inside the frame at their own size.

#include "app/MAIN.h"
#include "app/about.h"
#include "app/startup.h"
#include "toolkit/Desktop.h"
#include "toolkit/Fonts.h"
#include "windows/calc/pribyl.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"
#include "windows/input/DOMA.h"
#include "windows/input/SVED_OB_ORG.h"
#include "windows/input/SVED_O_RAS.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextDocument>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// One row per work window: its caption serves both as the title looked up in the MDI area and as
// the data row's name. open is the main window's command that opens it; make builds a standalone
// copy for measuring.
struct WorkWindow {
    const char* caption;
    void (TMainForm::*open)(const QString&);
    std::function<QWidget*()> make;
};

// Built once on first use. Its order matters, because the cascade test pairs each row with the row
// three places on.
const std::vector<WorkWindow>& workWindows() {
    static const std::vector<WorkWindow> table = {
        {"Сведения об организации", &TMainForm::CreateSVED_OB_ORG,
         [] { return new TSVED_OB_ORG_CHILD; }},
        {"Параметры расчета", &TMainForm::CreateSVED_O_RAS, [] { return new TForm_SVED_O_RAS; }},
        {"Объекты, работы и услуги", &TMainForm::CreateDOMA, [] { return new TfrmDOMA; }},
        {"Тарифы", &TMainForm::CreateTARIFY, [] { return new TfrmTarify; }},
        {"Прибыль", &TMainForm::CreatePRIBYL, [] { return new TfrmPribyl; }},
        {"Управление (общеэксплуатационные расходы)", &TMainForm::CreateUprav,
         [] { return new TfrmUprav; }},
    };
    return table;
}

// Rich text is flattened through QTextDocument. For a label with a buddy, each & not followed by
// another & is removed. Example: "&Имя" gives "Имя", and "A&&B" gives "A&B", since the first & is
// followed by & and kept while the second is followed by B and dropped.
QString plainText(const QLabel* label) {
    QString text = label->text();
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    if (label->buddy())
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text;
}

// Each line of a label must end, with a gap of at least two pixels, before
// the nearest control to its right on that line (or the edge of its parent).
QStringList labelsThatDoNotFit(QWidget* window) {
    QStringList faults;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Pixmap labels and empty labels have no text width to check.
        if (label->isHidden() || !label->pixmap().isNull() || label->text().isEmpty())
            continue;
        QWidget* parent = label->parentWidget();
        const QFontMetrics metrics(label->font());
        // The band is the first text line only: from the top of the contents down one font height.
        // Only siblings overlapping that band can crowd the label.
        const int lineTop = label->y() + label->contentsRect().top();
        const int lineBottom = lineTop + metrics.height();
        // With no sibling to the right, the label's room runs to its parent's right edge.
        int room = parent->width() - label->x();
        for (QObject* object : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(object);
            if (!sibling || sibling == label || sibling->isHidden() || sibling->isWindow())
                continue;
            const QRect place = sibling->geometry();
            // A sibling counts if it starts right of the label's left edge and overlaps the band
            // vertically. Example: a label at x 8 and a field at x 120 give 112 px of room, so a
            // 111 px text fails (111 + 2 > 112).
            if (place.left() > label->x() && place.top() < lineBottom && place.bottom() >= lineTop)
                room = qMin(room, place.left() - label->x());
        }
        int width = 0;
        // A multi-line label is as wide as its widest line.
        for (const QString& line : plainText(label).split(QLatin1Char('\n')))
            width = qMax(width, metrics.horizontalAdvance(line));
        if (width + 2 > room)
            faults << QStringLiteral("%1 \"%2\": %3 px in %4 px")
                          .arg(label->objectName(), plainText(label))
                          .arg(width)
                          .arg(room);
    }
    return faults;
}

// First sub-window whose title matches exactly, or nullptr.
QMdiSubWindow* subWindow(const TMainForm& main, const QString& caption) {
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (sub->windowTitle() == caption)
            return sub;
    return nullptr;
}

} // namespace

class TestReadable : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowFontsAreRegistered();
    void labelsFitBeforeTheirFields_data();
    void labelsFitBeforeTheirFields();
    void childWindowsOpenAndCascadeInsideTheFrame_data();
    void childWindowsOpenAndCascadeInsideTheFrame();
    void tilingKeepsFixedWindowsInsideTheFrame();
    void questionsAreRussianWithTheWholeTitle();
    void fileDialogIsRussian();
    void aboutBoxHasOnlyACloseBox();
    void menuBarItemsShowTheirHints();
};

// Language, font and title are set before any window exists, so the question box already carries
// the application's name in its title.
void TestReadable::initTestCase() {
    setLanguageAndFont();
    setApplicationTitle();
}

void TestReadable::windowFontsAreRegistered() {
    QVERIFY(registerWindowFonts());
    QCOMPARE(QFontInfo(tahoma8()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(QFontInfo(msSansSerif8()).family(), QStringLiteral("MS Sans Serif"));
    // Tahoma at 8 pt resolves to 11 pixels.
    QCOMPARE(QFontInfo(tahoma8()).pixelSize(), 11);
    // MS Sans Serif is drawn from its bitmaps; 8 pt is its 13-pixel cell.
    QCOMPARE(QFontMetrics(msSansSerif8()).height(), 13);
}

void TestReadable::labelsFitBeforeTheirFields_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(workWindows().size()); ++i)
        QTest::addRow("%s", workWindows()[i].caption) << i;
    // -1 stands for the about box, which has no row in workWindows.
    QTest::addRow("О программе") << -1;
}

void TestReadable::labelsFitBeforeTheirFields() {
    QFETCH(int, index);
    std::unique_ptr<QWidget> window(index < 0 ? new TAboutBox : workWindows()[index].make());
    // The window must have resolved one of the two registered families; any other means a fallback
    // font and wrong measurements.
    const QString family = QFontInfo(window->font()).family();
    QVERIFY2(family == QLatin1String("Tahoma") || family == QLatin1String("MS Sans Serif"),
             qPrintable(family));
    // Measured as the user sees it: the about window sizes its labels when shown.
    window->show();
    const QStringList faults = labelsThatDoNotFit(window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// At 1024 x 768, with another window open, a new window's frame lies inside
// the frame's client area; after "Каскадом" every window still has at least
// its designed client size and lies inside as well.
void TestReadable::childWindowsOpenAndCascadeInsideTheFrame_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(workWindows().size()); ++i)
        QTest::addRow("%s", workWindows()[i].caption) << i;
}

void TestReadable::childWindowsOpenAndCascadeInsideTheFrame() {
    QFETCH(int, index);
    const WorkWindow& opened = workWindows()[index];
    // Pairs each window with the one three rows on, wrapping around the six. Index 4, for example,
    // opens row 1 first, so the tested window never opens into an empty area.
    const WorkWindow& first = workWindows()[(index + 3) % workWindows().size()];
    TMainForm main;
    main.showNormal();
    main.resize(1024, 768);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    (main.*first.open)(QString::fromUtf8(first.caption));
    (main.*opened.open)(QString::fromUtf8(opened.caption));
    // The sub-windows are children of the viewport, so their geometry and this rect share
    // coordinates.
    const QRect viewport = main.mdiArea()->viewport()->rect();
    QMdiSubWindow* sub = subWindow(main, QString::fromUtf8(opened.caption));
    QVERIFY(sub);
    QVERIFY2(viewport.contains(sub->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                .arg(sub->x())
                                                                .arg(sub->y())
                                                                .arg(sub->width())
                                                                .arg(sub->height())));

    main.findChild<QAction*>(QStringLiteral("WindowCascadeItem"))->trigger();
    for (const WorkWindow* window : {&first, &opened}) {
        // A fresh standalone instance supplies the designed size that the cascaded client area
        // must at least match.
        std::unique_ptr<QWidget> alone(window->make());
        QMdiSubWindow* cascaded = subWindow(main, QString::fromUtf8(window->caption));
        const QSize client = cascaded->widget()->size();
        QVERIFY2(client.width() >= alone->width() && client.height() >= alone->height(),
                 window->caption);
        QVERIFY2(viewport.contains(cascaded->geometry()), window->caption);
    }
}

// Tiling gives a fixed-size window a place at its own size, never past the
// frame's edge.
void TestReadable::tilingKeepsFixedWindowsInsideTheFrame() {
    TMainForm main;
    main.showNormal();
    main.resize(1024, 768);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    for (const WorkWindow& window : workWindows())
        (main.*window.open)(QString::fromUtf8(window.caption));
    const QRect viewport = main.mdiArea()->viewport()->rect();
    // Both tiling commands are tried. Only windows whose minimum equals their maximum, fixed in
    // size, must stay inside the viewport.
    for (const char* command : {"WindowTileItem", "WindowTileItem2"}) {
        main.findChild<QAction*>(QLatin1String(command))->trigger();
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            if (sub->minimumSize() == sub->maximumSize())
                QVERIFY2(viewport.contains(sub->geometry()), qPrintable(sub->windowTitle()));
    }
}

// The real question box: Russian buttons, and the title in full, with the
// application's name the frame adds, and room for all of it.
void TestReadable::questionsAreRussianWithTheWholeTitle() {
    QStringList buttons;
    QString title;
    int width = 0, titleWidth = 0;
    // A zero-delay timer fires once the box's own event loop is running. It reads the box, then
    // clicks No to end the modal call below.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        width = box->width();
        // The title is measured in the MDI title bar's font, the font the frame draws window
        // titles with.
        titleWidth =
            QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(title);
        for (QAbstractButton* button : box->buttons())
            buttons << button->text().remove(QLatin1Char('&'));
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(desktop().question(nullptr, QStringLiteral("Внимание"), QStringLiteral("Сохранить?")),
             QMessageBox::No);
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("Да"), QStringLiteral("Нет")}));
    QCOMPARE(title, QStringLiteral("Внимание — ZHILMER™ v 2.1"));
    QVERIFY2(width >= titleWidth, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleWidth)));
}

void TestReadable::fileDialogIsRussian() {
    TMainForm main;
    QFileDialog* dialog = main.OpenDialog();
    // With the native dialog off, labelText reports Qt's own widget labels, the ones translated
    // into Russian.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(dialog->labelText(QFileDialog::Accept), QStringLiteral("&Открыть"));
    QCOMPARE(dialog->labelText(QFileDialog::Reject), QStringLiteral("Отмена"));
}

void TestReadable::aboutBoxHasOnlyACloseBox() {
    TAboutBox about;
    const Qt::WindowFlags flags = about.windowFlags();
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // (The toolkit gives a window with a close box the system menu too.)
    for (Qt::WindowType absent : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                  Qt::WindowContextHelpButtonHint})
        QVERIFY(!flags.testFlag(absent));
    // Equal minimum and maximum sizes mean the about box cannot be resized.
    QCOMPARE(about.minimumSize(), about.maximumSize());
}

// The pointer over a menu bar item, no menu open: its hint on the status bar.
void TestReadable::menuBarItemsShowTheirHints() {
    TMainForm main;
    main.showNormal();
    main.resize(1024, 768);
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Each case pairs a menu's object name with the hint expected on the status bar. An empty hint
    // means the status bar must be cleared.
    const struct {
        const char* menu;
        const char* shown;
    } cases[] = {{"File1", "Основные команды"},
                 {"Window1", "Window related commands"},
                 {"Help1", "Help topics"},
                 {"ables1", ""}};
    QMenuBar* bar = main.menuBar();
    for (const auto& c : cases) {
        // A stale text first, so a hint that never arrives, or one that is not cleared, fails the
        // comparison.
        main.statusBar()->showMessage(QStringLiteral("stale"));
        QAction* item = main.findChild<QMenu*>(QLatin1String(c.menu))->menuAction();
        const QPoint at = bar->actionGeometry(item).center();
        QMouseEvent move(QEvent::MouseMove, at, bar->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // The move is sent directly to the menu bar at the item's centre; no real pointer moves.
        QApplication::sendEvent(bar, &move);
        // QTRY polls until the hint appears or the default timeout passes.
        QTRY_COMPARE(main.statusBar()->currentMessage(), QString::fromUtf8(c.shown));
        QTest::qWait(20); // the hint stays after the pointer's crossing is handled
        QCOMPARE(main.statusBar()->currentMessage(), QString::fromUtf8(c.shown));
    }
}

QTEST_MAIN(TestReadable)
#include "test_readable.moc"
