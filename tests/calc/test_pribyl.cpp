/*
 * Opens the profit window from a shown main form and checks its size, where its two grids and
 * one-tab page control sit, how each grid is set up, and a few texts. The taxes grid lives on the
 * only tab sheet, and its hidden first column is fixed.
 */
#include "CalcTest.h"
#include "windows/calc/pribyl.h"

class TestPribyl : public QObject {
    Q_OBJECT
private slots:
    void layoutAndTexts();
};

void TestPribyl::layoutAndTexts() {
    // The main form is sized and shown before the window opens, so the geometry is measured inside
    // a visible main form.
    TMainForm main;
    main.resize(900, 700);
    main.show();
    auto* form = openForm<TfrmPribyl>(main, &TMainForm::CreatePRIBYL,
                                      workWindow(WorkWindowId::Profit).caption());
    QVERIFY(form);
    QCOMPARE(form->size(), QSize(558, 357));
    StringGrid* profit = grid(form, "StringGrid2");
    StringGrid* taxes = grid(form, "StringGrid4");
    auto* pages = child<QTabWidget>(form, "PageControl1");
    QCOMPARE(profit->geometry(), QRect(8, 8, 542, 65));
    QCOMPARE(pages->geometry(), QRect(8, 79, 542, 270));
    QCOMPARE(pages->count(), 1);
    QCOMPARE(pages->widget(0)->objectName(), QStringLiteral("TabSheet3"));
    QCOMPARE(pages->tabText(0),
             QStringLiteral("Прибыль отчисляемая (налоги, уплачиваемые из прибыли)"));
    QCOMPARE(taxes->parentWidget(), pages->widget(0));
    QCOMPARE(taxes->pos(), QPoint(3, 3));

    QCOMPARE(profit->colCount(), 5);
    QCOMPARE(profit->rowCount(), 2);
    QCOMPARE(profit->fixedCols(), 0);
    QCOMPARE(profit->options(), StringGrid::GridLines | StringGrid::RangeSelect);
    QVERIFY(!profit->isColumnHidden(0));
    // A visible first column is exactly as wide as its heading text plus 5 pixels.
    QCOMPARE(profit->colWidth(0), profit->textWidth(profit->cell(0, 0)) + 5);
    QCOMPARE(profit->cell(0, 0), QStringLiteral("Прибыль (рентабельность), всего, руб."));
    // Column 3 of the figures row holds the planned profitability.
    QCOMPARE(profit->cell(3, 1), QStringLiteral("5.00"));

    QCOMPARE(taxes->colCount(), 4);
    QCOMPARE(taxes->rowCount(), 4);
    QCOMPARE(taxes->fixedCols(), 1);
    QCOMPARE(taxes->options(),
             StringGrid::GridLines | StringGrid::RangeSelect | StringGrid::ColSizing);
    // The taxes grid's fixed first column is present but hidden.
    QVERIFY(taxes->isColumnHidden(0));
    QCOMPARE(taxes->cell(3, 0), QStringLiteral("Сумма руб./год"));
    QCOMPARE(taxes->cell(1, 1), QStringLiteral("НДС, %"));
    QCOMPARE(taxes->cell(1, 2), QStringLiteral("Налог на прибыль, %"));
    // The total row has no rate, so its rate cell shows a dash.
    QCOMPARE(taxes->cell(2, 3), QStringLiteral(" - "));
    // The amount is the sample's deducted profit at 5 %, the same 14 303.81 as in the tariff grid,
    // written with a no-break space as the thousands separator.
    QCOMPARE(taxes->cell(3, 3), QStringLiteral("14\u00A0303.81р."));
    // Every row of both grids is 16 pixels high.
    for (StringGrid* g : {profit, taxes})
        for (int r = 0; r < g->rowCount(); ++r)
            QCOMPARE(g->rowHeight(r), 16);
}

QTEST_MAIN(TestPribyl)
#include "test_pribyl.moc"
