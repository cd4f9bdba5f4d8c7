// Writes a filled local estimate: the template's own description with nine
// estimate lines inserted above its totals (in the format of its format row),
// values set in the lines and the inputs of the totals, and the total of the
// lines as a formula. The figures are the worked example the reading test
// checks.
//
// Usage: xls_filled_estimate FILE

#include "resources/xls/Templates.h"
#include "resources/xls/WorkbookWriter.h"

#include <cstdio>
#include <exception>
#include <string>

using namespace xls;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    try {
        for (Workbook& book : costTemplates()) {
            if (book.name != "T10")
                continue;
            Sheet& s = book.sheet;
            constexpr int FormatRow = 24, Totals = 26, Lines = 9;
            s.insertRows(Totals, Lines, FormatRow);
            const struct {
                const char* label;
                const char* unit;
                double quantity, price, sum;
            } lines[Lines] = {
                {"Осмотр кровли", "кв.м", 400, 2.5, 1000.00},
                {"Ремонт водосточных труб", "м", 50.01, 50, 2500.50},
                {"Смена стекол", "кв.м", 5, 60.05, 300.25},
                {"Окраска фасада", "кв.м", 800, 5, 4000.00},
                {"Прочистка канализации", "м", 15, 10.05, 150.75},
                {"Промывка системы отопления", "шт.", 2, 300, 600.00},
                {"Замена лампы", "шт.", 1, 99.99, 99.99},
                {"Уборка подвала", "усл.", 1, 1200.01, 1200.01},
                {"Дератизация", "кв.м", 901, 0.5, 450.50},
            };
            for (int i = 0; i < Lines; ++i) {
                const std::string row = std::to_string(Totals + i);
                s.setNumber("A" + row, i + 1);
                s.setText("B" + row, lines[i].label);
                s.setText("C" + row, lines[i].unit);
                s.setNumber("D" + row, lines[i].quantity);
                s.setNumber("E" + row, lines[i].price);
                s.setNumber("F" + row, lines[i].sum);
            }
            // The totals, moved down by the nine lines.
            s.setFormula("F35", "=SUM(F26:F34)");
            s.setNumber("F36", 1545.30); // overheads
            s.setNumber("F38", 652.70);  // taxes and charges
            s.setNumber("F40", 2.50);    // cost per square metre
            s.setNumber("F42", 500.00);  // profit paid out
            s.setNumber("F43", 2000.00); // profit kept
            s.setNumber("F45", 3.00);    // tariff
            writeWorkbook(book, argv[1]);
            return 0;
        }
        std::fprintf(stderr, "no estimate template\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
