// The particulars and list reports: T1 (particulars), T2 (staffing), T3
// (buildings), T4
// (works of a building), T13 (taxes of a building's works).

#include "reports/Filling.h"

#include <algorithm>

namespace reports::detail {

namespace {

void T1(const Input& in, xls::Sheet& s) {
    const model::Particulars& p = in.organisation.particulars;
    s.setText("A6", utf8(engine::periodText(in.organisation.parameters)));
    const QString values[] = {
        p.name,
        p.fullName,
        p.legalAddress,
        p.postalAddress,
        p.actualAddress,
        p.phones,
        p.email,
        p.http,
        p.inn,
        p.kpp,
        p.ogrn,
        p.ogrnDate.isValid() ? p.ogrnDate.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
        p.registeringAuthority,
        p.workingHours,
        p.receptionHours,
        p.dispatchHours,
        p.associationName,
        p.associationAddress,
        p.associationHttp,
        p.director};
    // The values go into column B from row 9 downward in the array's order, so the twenty entries
    // fill rows 9 to 28 of the template. An invalid OGRN date leaves its cell empty.
    int row = 9;
    for (const QString& v : values)
        text(s, 1, row++, v);
}

void T3(const Input& in, xls::Sheet& s) {
    const auto& buildings = in.organisation.buildings;
    s.setText("A11", utf8(engine::periodText(in.organisation.parameters)));
    constexpr int First = 15;
    // Even with no buildings, the pattern row at 15 stays in place.
    spread(s, First, int(buildings.size()));
    int row = First;
    for (const model::Building& b : buildings) {
        const model::Characteristics& c = b.characteristics;
        text(s, 0, row, b.address());
        text(s, 1, row, c.category);
        // The nine figures fill C to K in this order. The integer fields are cast to double for
        // `number`.
        const double figures[] = {c.serviceYears,      double(c.wear),      double(c.floors),
                                  double(c.entrances), double(c.lifts),     double(c.flats),
                                  c.residentialArea,   double(c.residents), c.nonResidentialArea};
        int column = 2;
        for (double f : figures)
            number(s, column++, row, f);
        ++row;
    }
}

// Works of the building, one row each, with the building's total below.
void T4(const Input& in, xls::Sheet& s) {
    // `building` throws before any cell is written. The result is then read at the same index, so
    // the results must line up with the organisation's buildings.
    const model::Building& b = building(in);
    const engine::BuildingResult& r = in.result.buildings[size_t(in.target.building)];
    s.setText("A11", utf8(QString::fromUtf8("Объект: ") + b.address()));
    s.setText("A12", utf8(engine::periodText(in.organisation.parameters)));
    constexpr int First = 17;
    // The extra row is the "Итого" row. The loop advances `row` with each work, so after it `row`
    // is the total row and `row - 1` is the last work.
    const int count = int(b.works.size()) + 1;
    spread(s, First, count);
    int row = First;
    for (size_t w = 0; w < b.works.size(); ++w, ++row) {
        const model::Work& work = b.works[w];
        number(s, 0, row, double(w + 1));
        text(s, 1, row, work.name);
        text(s, 2, row, work.unit);
        number(s, 3, row, work.volume);
        text(s, 4, row, work.periodName);
        number(s, 5, row, engine::textNumber(work.periodNorm));
        number(s, 6, row, r.works[w].items.total);
        number(s, 7, row, r.works[w].items.tariff);
        text(s, 8, row, work.note);
    }
    text(s, 1, row, QString::fromUtf8("Итого"));
    formula(s, 6, row, "=SUM(" + cell(6, First) + ":" + cell(6, row - 1) + ")");
    formula(s, 7, row, "=SUM(" + cell(7, First) + ":" + cell(7, row - 1) + ")");
    s.restyle(row, 0, 8, [](xls::Format& f) { f.bold(); });
}

// The staffing table: the positions by unit (the management line, then each
// group of works over every building), each unit with a bold subtotal; the
// staff units are the normative headcounts (as entered for the management).
void T2(const Input& in, xls::Sheet& s) {
    const model::Organisation& org = in.organisation;
    s.setText("B5", utf8(org.particulars.name));
    const QDate today = QDate::currentDate();
    // Days since 30 December 1899 are the spreadsheet's date serial, so F8 holds today as a date
    // value.
    s.setNumber("F8", double(QDate(1899, 12, 30).daysTo(today)));
    s.setText("C10", utf8(QString::fromUtf8("на период ") + engine::periodText(org.parameters)));

    // `line` points into the organisation's wage lines, which must outlive `units` for the rest of
    // this call.
    struct Position {
        const model::WageLine* line;
        double staff = 0;
        double rate = 0;
    };
    struct Unit {
        QString name;
        std::vector<Position> positions;
    };
    std::vector<Unit> units;
    // Units keep the order of their first position, so "Управление" comes first, then the groups
    // as the buildings' works first name them.
    auto add = [&](const QString& unit, const model::WageLine& line, double staff, double rate) {
        auto u =
            std::find_if(units.begin(), units.end(), [&](const Unit& x) { return x.name == unit; });
        if (u == units.end())
            u = units.insert(units.end(), Unit{unit, {}});
        // Within a unit, positions with the same title, grade, rate, supplements, bonus and
        // northern and district percents merge, and only their staff is added. The merged row
        // keeps the first line's data.
        for (Position& p : u->positions)
            if (p.line->position == line.position && p.line->grade == line.grade &&
                p.rate == rate && p.line->supplements == line.supplements &&
                p.line->bonus == line.bonus && p.line->northern == line.northern &&
                p.line->district == line.district) {
                p.staff += staff;
                return;
            }
        u->positions.push_back({&line, staff, rate});
    };
    const auto& m = in.result.management;
    // Stops at the shorter of the entered wage lines and their results, so a mismatch never reads
    // past either list.
    for (size_t i = 0; i < org.management.costs.wages.size() && i < m.wages.size(); ++i)
        add(QString::fromUtf8("Управление"), org.management.costs.wages[i], m.wages[i].headcount,
            m.wages[i].rate);
    for (size_t b = 0; b < org.buildings.size(); ++b)
        for (size_t w = 0; w < org.buildings[b].works.size(); ++w) {
            const model::Work& work = org.buildings[b].works[w];
            // Works without wage lines are skipped before their line results are computed.
            if (work.costs.wages.empty())
                continue;
            // The computed wage results pair with the work's wage lines by index, again up to the
            // shorter list.
            const engine::LineResults lines = engine::workLines(org, in.result, b, w);
            for (size_t i = 0; i < work.costs.wages.size() && i < lines.wages.size(); ++i)
                add(work.group, work.costs.wages[i], lines.wages[i].headcount, lines.wages[i].rate);
        }

    // Each unit takes one row per position plus one for its subtotal.
    int count = 0;
    for (const Unit& u : units)
        count += int(u.positions.size()) + 1;
    constexpr int First = 15;
    const int total = spread(s, First, count); // the total row follows the rows
    int row = First, number_ = 0;
    for (const Unit& u : units) {
        const int unitFirst = row;
        for (const Position& p : u.positions) {
            const model::WageLine& l = *p.line;
            number(s, 0, row, ++number_);
            text(s, 1, row, u.name);
            text(s, 2, row, l.position);
            // A grade of 0 or less leaves column D blank.
            if (l.grade > 0)
                number(s, 3, row, l.grade);
            number(s, 4, row, p.staff);
            number(s, 5, row, p.rate);
            // For example, a rate of 20000 with 1.5 staff gives a base of 30000. With no
            // supplements, a bonus of 20 adds 6000, northern 50 adds 18000 of 36000, and district
            // 30 adds 10800.
            const double base = p.rate * p.staff;
            double sum = base;
            for (size_t k = 0; k < 3; ++k) {
                const double supplement = k < l.supplements.size() ? l.supplements[k] * p.staff : 0;
                number(s, 7 + int(k), row, supplement);
                sum += supplement;
            }
            for (size_t k = 3; k < l.supplements.size(); ++k)
                sum += l.supplements[k] * p.staff; // beyond the form's three columns
            const double bonus = sum * l.bonus / 100;
            const double northern = (sum + bonus) * l.northern / 100;
            const double district = (sum + bonus) * l.district / 100;
            number(s, 6, row, base);
            number(s, 10, row, bonus);
            number(s, 11, row, northern);
            number(s, 12, row, district);
            // N sums G to M, the money columns, leaving out the percents written to P, Q and R.
            formula(s, 13, row, "=SUM(" + cell(6, row) + ":" + cell(12, row) + ")");
            number(s, 15, row, l.bonus);
            number(s, 16, row, l.northern);
            number(s, 17, row, l.district);
            ++row;
        }
        text(s, 1, row, QString::fromUtf8("Итого: ") + u.name);
        // Each subtotal sums the unit's own position rows, from `unitFirst` to the row above it.
        for (int c : {4, 6, 7, 8, 9, 10, 11, 12, 13})
            formula(s, c, row,
                    "=SUM(" + cell(c, unitFirst) + ":" + cell(c, std::max(unitFirst, row - 1)) +
                        ")");
        s.restyle(row, 0, 13, [](xls::Format& f) { f.bold(); });
        ++row;
    }
    // Every position is counted twice, in its row and in its unit's subtotal.
    const int last = std::max(First, total - 1);
    for (int c : {4, 6, 7, 8, 9, 10, 11, 12, 13})
        formula(s, c, total, count ? "=SUM(" + cell(c, First) + ":" + cell(c, last) + ")/2" : "=0");
}

} // namespace

// Picks the filler by report name. It returns false for any other name, leaving the sheet
// untouched.
bool fillForm(const Report& r, const Input& in, xls::Workbook& book) {
    xls::Sheet& s = book.sheet;
    if (r.name == "T1")
        T1(in, s);
    else if (r.name == "T2")
        T2(in, s);
    else if (r.name == "T3")
        T3(in, s);
    else if (r.name == "T4")
        T4(in, s);
    else if (r.name == "T13") {
        // `building` throws before A10 is written when no valid building is chosen.
        const model::Building& b = building(in);
        s.setText("A10", utf8(engine::periodText(in.organisation.parameters) +
                              QStringLiteral(", ") + b.address()));
        // The tax rows start at row 15 in the look of row 13, with both flags passed as true.
        taxRows(in, s, 15, 13, true, true);
    } else
        return false;
    return true;
}

} // namespace reports::detail
