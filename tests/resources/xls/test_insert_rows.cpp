// Rows inserted into a workbook description: the references of formulas
// (relative, absolute, ranges above, below and across the inserted rows), the
// cells, merged ranges, row heights and hidden rows that move, the formats the
// new rows take from their model row, and the values a filled report sets.

#include "resources/xls/Formula.h"
#include "resources/xls/Sheet.h"

#include <QTest>

#include <stdexcept>
#include <string>

using namespace xls;

namespace {

const Cell* cellAt(const Sheet& s, const char* a1) {
    return s.cells().find(CellRef::parse(a1));
}

bool merged(const Sheet& s, const char* a1range) {
    const Range want = Range::parse(a1range);
    for (const Range& r : s.merges())
        if (r.first.row == want.first.row && r.first.col == want.first.col &&
            r.last.row == want.last.row && r.last.col == want.last.col)
            return true;
    return false;
}

} // namespace

class InsertRows : public QObject {
    Q_OBJECT

private slots:
    void references_data() {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("before"); // rows counted from 1
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shifted");
        // clang-format off
        const struct { const char* formula; int before, count; const char* shifted; } cases[] = {
            {"=SUM(E15:E20)", 18, 3, "=SUM(E15:E23)"},          // across: grows
            {"=SUM(E15:E17)", 18, 3, "=SUM(E15:E17)"},          // ends just above: unchanged
            {"=SUM(E18:E20)", 18, 3, "=SUM(E21:E23)"},          // starts at the row: moves
            {"=SUM(E10:E12)", 18, 3, "=SUM(E10:E12)"},          // wholly above
            {"=F27+F26", 26, 9, "=F36+F35"},
            {"=F25+F26", 26, 9, "=F25+F35"},                    // one above, one below
            {"=IF($F30=0,0,$F32/$F30*100)", 26, 9, "=IF($F39=0,0,$F41/$F39*100)"},
            {"=$A$30+A$30+$A30+A$10", 26, 2, "=$A$32+A$32+$A32+A$10"},
            {"=SUM($B$5:$B$40,C40)", 6, 1, "=SUM($B$5:$B$41,C41)"},
            {"=1E30*A30+2.5E-3", 26, 1, "=1E30*A31+2.5E-3"},    // exponents are no cells
            {"=AB100-IV3", 50, 10, "=AB110-IV3"},
            {"= A30 + 1 ", 1, 1, "= A31 + 1 "},                 // the text around stays
            {"=IF(A1<>0,SUM(A1:A2),-A2)", 2, 4, "=IF(A1<>0,SUM(A1:A6),-A6)"},
        };
        // clang-format on
        for (const auto& c : cases)
            QTest::newRow(c.formula) << c.formula << c.before << c.count << c.shifted;
    }

    void references() {
        QFETCH(QString, formula);
        QFETCH(int, before);
        QFETCH(int, count);
        QFETCH(QString, shifted);
        const std::string text = shiftRows(formula.toStdString(), before - 1, count);
        QCOMPARE(QString::fromStdString(text), shifted);
        QVERIFY(!Formula(text).tokens().empty()); // still a formula the writer compiles
    }

    void referencePastTheLastRow() {
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, shiftRows("=A65536", 0, 1));
        QCOMPARE(QString::fromStdString(shiftRows("=A65535", 0, 1)), QString("=A65536"));
    }

    // A small table: a heading, a model row of formats, three lines with a
    // total below them, a note merged across two rows, and a hidden row.
    static Sheet table() {
        Sheet s;
        s.merge("A1:C1", "Итоги");
        s.formula("D1", "=C7");                    // above, pointing below
        s.blank("A2", Format::caption().num("@")); // the model row
        s.blank("C2", Format::caption().num("0.00").box());
        s.merge("A2:B2", Format::caption().num("@"));
        s.height(2, 20);
        for (int row = 3; row <= 5; ++row)
            s.number("C" + std::to_string(row), row * 10, Format::body().num("0.00"));
        s.height(5, 30);
        s.formula("C7", "=SUM(C3:C5)+$C$3", Format::body().bold());
        s.merge("A8:A9", "примечание");
        s.merge("B4:B6"); // across the insertion point
        s.hideRow(9);
        return s;
    }

    void cellsMergesAndRows() {
        Sheet s = table();
        s.insertRows(5, 3, 2);

        // Above: unchanged, but its reference follows the total.
        QCOMPARE(cellAt(s, "A1")->text, std::string("Итоги"));
        QCOMPARE(cellAt(s, "D1")->text, std::string("=C10"));
        QCOMPARE(cellAt(s, "C4")->number, 40.0);
        // At and below: moved by three rows.
        QCOMPARE(cellAt(s, "C8")->number, 50.0);
        QCOMPARE(cellAt(s, "C10")->text, std::string("=SUM(C3:C8)+$C$3"));
        QVERIFY(s.formatOf(*cellAt(s, "C10")).font.bold);
        QCOMPARE(cellAt(s, "A11")->text, std::string("примечание"));
        QVERIFY(!cellAt(s, "C7") || cellAt(s, "C7")->kind == Cell::Kind::Blank);

        QVERIFY(merged(s, "A1:C1"));
        QVERIFY(merged(s, "A2:B2"));
        QVERIFY(merged(s, "A11:A12"));
        QVERIFY(merged(s, "B4:B9")); // grew by the three rows
        QVERIFY(!merged(s, "A8:A9"));

        QCOMPARE(s.rows().at(7).height, 30.0); // row 5 is row 8 now
        QVERIFY(s.rows().at(11).hidden);       // row 9 is row 12 now
        QVERIFY(!s.rows().count(8));

        // The new rows 5 to 7: the model row's formats, height and merge, no values.
        for (int row = 5; row <= 7; ++row) {
            const std::string r = std::to_string(row);
            const Cell* a = cellAt(s, ("A" + r).c_str());
            const Cell* c = cellAt(s, ("C" + r).c_str());
            QVERIFY(a && c);
            QCOMPARE(int(a->kind), int(Cell::Kind::Blank));
            QCOMPARE(int(c->kind), int(Cell::Kind::Blank));
            QCOMPARE(s.formatOf(*a), Format::caption().num("@"));
            QCOMPARE(s.formatOf(*c), Format::caption().num("0.00").box());
            QVERIFY(!cellAt(s, ("B" + r).c_str()) ||
                    cellAt(s, ("B" + r).c_str())->kind == Cell::Kind::Blank);
            QCOMPARE(s.rows().at(row - 1).height, 20.0);
            QVERIFY(!s.rows().at(row - 1).hidden);
            QVERIFY(merged(s, ("A" + r + ":B" + r).c_str()));
        }
        QCOMPARE(s.merges().size(), size_t(4 + 3));
    }

    void modelRowBelowTheInsertion() {
        Sheet s = table();
        s.insertRows(3, 2, 7); // the total row's format, numbered as before
        QCOMPARE(s.formatOf(*cellAt(s, "C3")), Format::body().bold());
        QCOMPARE(cellAt(s, "C9")->text, std::string("=SUM(C5:C7)+$C$5"));
        QCOMPARE(cellAt(s, "D1")->text, std::string("=C9"));
    }

    void noRowsAndBadArguments() {
        Sheet s = table();
        s.insertRows(4, 0, 2);
        QCOMPARE(s.cells().size(), table().cells().size());
        QCOMPARE(cellAt(s, "C7")->text, std::string("=SUM(C3:C5)+$C$3"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.insertRows(0, 1, 2));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.insertRows(3, -1, 2));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.insertRows(3, 1, 0));
    }

    void pastTheLastRowLeavesTheSheetAsItWas() {
        Sheet s = table();
        s.text("A65530", "в конце");
        const auto cells = s.cells().size();
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.insertRows(3, 10, 2));
        QCOMPARE(s.cells().size(), cells);
        QCOMPARE(cellAt(s, "C7")->text, std::string("=SUM(C3:C5)+$C$3"));
        QVERIFY(merged(s, "A8:A9"));
        QCOMPARE(s.rows().at(4).height, 30.0);
        // Rows past the end of an emptier sheet.
        Sheet t;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.insertRows(65530, 10, 1));
        t.insertRows(65530, 7, 1);
    }

    void valuesKeepTheirFormat() {
        Sheet s = table();
        s.setNumber("C2", 12.5);
        s.setText("A2", "строка");
        s.setFormula("C7", "=C3*2");
        s.setNumber("Z50", 1); // a cell the sheet lacked
        QCOMPARE(int(cellAt(s, "C2")->kind), int(Cell::Kind::Number));
        QCOMPARE(cellAt(s, "C2")->number, 12.5);
        QCOMPARE(s.formatOf(*cellAt(s, "C2")), Format::caption().num("0.00").box());
        QCOMPARE(cellAt(s, "A2")->text, std::string("строка"));
        QCOMPARE(s.formatOf(*cellAt(s, "A2")), Format::caption().num("@"));
        QCOMPARE(cellAt(s, "C7")->text, std::string("=C3*2"));
        QVERIFY(s.formatOf(*cellAt(s, "C7")).font.bold);
        QCOMPARE(s.formatOf(*cellAt(s, "Z50")), Format::body());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.setFormula("C7", "C3"));
        QCOMPARE(cellAt(s, "C7")->text, std::string("=C3*2"));
    }
};

QTEST_GUILESS_MAIN(InsertRows)
#include "test_insert_rows.moc"
