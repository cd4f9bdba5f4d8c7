/*
 * Unit tests of the toolkit's small helpers. They check anchored placement as a parent is resized,
 * filling a StringGrid from rows with row 0 becoming the header, and text widths that follow the
 * font. They also check hints split into tool and status tips, and the code page 1251 check,
 * measured against the C library's iconv over the whole basic plane. Each data-driven test pairs a
 * _data function with the test of the same name through QTest columns.
 */
#include "toolkit/Anchors.h"
#include "toolkit/CodePage.h"
#include "toolkit/Desktop.h"
#include "toolkit/GridTable.h"
#include "toolkit/Hints.h"
#include "toolkit/StringGrid.h"

#include <QAction>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QtTest>

#include <iconv.h>

class TestToolkit : public QObject {
    Q_OBJECT
private slots:
    void anchors_data();
    void anchors();
    void layTableWritesEveryCell();
    void gridRowZeroIsTheHeader();
    void gridTextWidthFollowsTheFont();
    void hints_data();
    void hints();
    void codePage1251AgreesWithIconv();
    void codePage1251FindsTheFirstStranger();
};

void TestToolkit::anchors_data() {
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QRect>("expected");
    // The parent grows from 200 x 100 to 260 x 130.
    QTest::newRow("left top") << int(AnchorsTopLeft) << QRect(10, 20, 50, 30);
    // Left and right together stretch the width: 50 + 60 = 110.
    QTest::newRow("left top right")
        << int(AnchorLeft | AnchorTop | AnchorRight) << QRect(10, 20, 110, 30);
    QTest::newRow("all") << int(AnchorsAll) << QRect(10, 20, 110, 60);
    // Lone right and bottom anchors move the control: left 10 + 60 = 70, top 20 + 30 = 50.
    QTest::newRow("right bottom") << int(AnchorRight | AnchorBottom) << QRect(70, 50, 50, 30);
    QTest::newRow("left top bottom")
        << int(AnchorLeft | AnchorTop | AnchorBottom) << QRect(10, 20, 50, 60);
}

void TestToolkit::anchors() {
    QFETCH(int, anchors);
    QFETCH(QRect, expected);
    QWidget parent;
    parent.resize(200, 100);
    auto* child = new QWidget(&parent);
    place(child, QRect(10, 20, 50, 30), anchors);
    parent.show();
    // Once the parent is shown, each resize delivers its resize event at once, so the child's
    // geometry can be compared straight after.
    parent.resize(260, 130);
    QCOMPARE(child->geometry(), expected);
    // Going back to the designed size must give the designed rect again, so the placement is
    // computed from the designed values each time, not added up.
    parent.resize(200, 100);
    QCOMPARE(child->geometry(), QRect(10, 20, 50, 30));
}

void TestToolkit::layTableWritesEveryCell() {
    StringGrid grid;
    // The second row has only two texts; its third cell must come out empty.
    layTable(grid, {{"ID", "Наименование", "Сумма"}, {"1", "Работа"}, {"2", "Услуга", "5.00"}});
    QCOMPARE(grid.colCount(), 3);
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(grid.cell(1, 0), QStringLiteral("Наименование"));
    QCOMPARE(grid.cell(2, 1), QString());
    QCOMPARE(grid.cell(2, 2), QStringLiteral("5.00"));
}

// A text measured once is measured again after the grid's font changes,
// whether set on the grid or inherited from its window.
void TestToolkit::gridTextWidthFollowsTheFont() {
    QWidget window;
    auto* grid = new StringGrid(&window);
    const QString text = QStringLiteral("Сумма, руб./год");
    auto widthIn = [&](int pixels) {
        QFont font = grid->font();
        font.setPixelSize(pixels);
        return QFontMetrics(font).horizontalAdvance(text);
    };
    QFont font = window.font();
    font.setPixelSize(11);
    window.setFont(font);
    QCOMPARE(grid->textWidth(text), widthIn(11));
    // Asked twice at one font, so a width kept from the first call must still match.
    QCOMPARE(grid->textWidth(text), widthIn(11));
    font.setPixelSize(22);
    window.setFont(font);
    // A font set only on the window reaches the grid by inheritance, and the width must follow it.
    QCOMPARE(grid->textWidth(text), widthIn(22));
    font.setPixelSize(33);
    grid->setFont(font);
    QCOMPARE(grid->textWidth(text), widthIn(33));
    QCOMPARE(grid->textWidth(QString()), 0);
}

void TestToolkit::gridRowZeroIsTheHeader() {
    StringGrid grid;
    layTable(grid, {{"A", "B"}, {"a1", "b1"}, {"a2", "b2"}});
    // Three laid rows give a model of two: the first row is shown as the horizontal header, not as
    // data.
    QCOMPARE(grid.model()->rowCount(), 2);
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    // Model row 1 is grid row 2.
    QCOMPARE(grid.model()->index(1, 1).data().toString(), QStringLiteral("b2"));

    grid.setRowCount(1); // a grid of headings only keeps no fixed row
    QCOMPARE(grid.fixedRows(), 0);
    QCOMPARE(grid.model()->rowCount(), 1);
    QCOMPARE(grid.model()->index(0, 0).data().toString(), QStringLiteral("A"));
}

void TestToolkit::hints_data() {
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("statusTip");
    // Text before the bar becomes the tool tip, text after it the status tip.
    QTest::newRow("short|long") << "Выход|Выйти из приложения"
                                << "Выход"
                                << "Выйти из приложения";
    // Without a bar the whole hint serves as both.
    QTest::newRow("no bar") << "Добавить"
                            << "Добавить"
                            << "Добавить";
    QTest::newRow("empty long part") << "Кнопка|"
                                     << "Кнопка"
                                     << "";
}

void TestToolkit::hints() {
    QFETCH(QString, hint);
    QFETCH(QString, toolTip);
    QFETCH(QString, statusTip);
    QWidget widget;
    setHint(&widget, hint);
    QCOMPARE(widget.toolTip(), toolTip);
    QCOMPARE(widget.statusTip(), statusTip);
    QAction action;
    // An action takes the same hint; only its status tip is compared.
    setHint(&action, hint);
    QCOMPARE(action.statusTip(), statusTip);
}

// Every character of the basic plane is accepted exactly when the C
// library's converter can write it in code page 1251.
void TestToolkit::codePage1251AgreesWithIconv() {
    iconv_t converter = iconv_open("CP1251", "UTF-16LE");
    // iconv_open reports failure as iconv_t(-1).
    QVERIFY(converter != iconv_t(-1));
    int accepted = 0;
    // Every code unit of the basic plane but 0 is tried; surrogates are skipped because a lone one
    // is no character.
    for (char32_t code = 1; code < 0x10000; ++code) {
        if (code >= 0xD800 && code < 0xE000)
            continue;
        // UTF-16LE puts the low byte first.
        char in[2] = {char(code & 0xFF), char(code >> 8)};
        char out[4];
        char* from = in;
        char* to = out;
        size_t inLeft = sizeof in, outLeft = sizeof out;
        // Calling iconv with null buffers returns the converter to its initial state, so a failed
        // character leaves nothing for the next.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        // iconv returns size_t(-1) when it cannot convert the character.
        const bool converts = iconv(converter, &from, &inLeft, &to, &outLeft) != size_t(-1);
        const QString text{QChar(char16_t(code))};
        QVERIFY2((firstOutsideCodePage1251(text) < 0) == converts,
                 qPrintable(QString::number(uint(code), 16)));
        accepted += converts;
    }
    iconv_close(converter);
    QCOMPARE(accepted, 254); // 255 bytes but 0, less 0x98, which has no character
}

void TestToolkit::codePage1251FindsTheFirstStranger() {
    QCOMPARE(firstOutsideCodePage1251(QString()), -1);
    QCOMPARE(firstOutsideCodePage1251(QStringLiteral("ООО «Ёлка» № 5 — €")), -1);
    // The first four characters fit; the one at index 4 does not.
    QCOMPARE(firstOutsideCodePage1251(QStringLiteral("Дом 中")), 4);
    // The emoji is a surrogate pair starting at index 2 and is reported as one character.
    QCOMPARE(firstOutsideCodePage1251(QStringLiteral("ab😀")), 2);
}

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
