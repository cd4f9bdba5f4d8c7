// The summary handed to the owners' meeting: for each building one page with
// the organisation, the building, every work with its periodicity, yearly
// cost and tariff, the subtotals by kind, the management's part and the
// building's tariff, under the head's approval.

#include "reports/Filling.h"
#include "resources/xls/Forms.h"

#include <cmath>

namespace reports {

namespace {

using xls::Format;
using xls::Sheet;
using namespace detail;

using model::workKindNames;
constexpr int Columns = 6; // A to F
// Pattern for QString::arg: spanAt(12) turns it into "A12:F12", the full width of the page, used
// for every line that spans the table.
const char* const Span = "A%1:F%1";

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string spanAt(int row) {
    return utf8(QString::fromLatin1(Span).arg(row));
}

// "раз" after a count: 1, 21 раз; 2–4, 22–24 раза; 5–20 раз.
QString timesWord(double count) {
    // Rounds to the nearest whole count, and the check below tells a whole count from a fraction,
    // so 3.0 is treated as 3 while 1.5 keeps the fractional form.
    const long n = std::lround(count);
    if (std::fabs(count - double(n)) > 1e-9)
        return u("раза"); // a fraction reads "1,5 раза"
    // The ending follows the last two digits, and 12–14 take "раз" although their last digit is
    // 2–4. So 112 gives "раз" and 122 gives "раза". A negative count has negative remainders and
    // falls through to "раз".
    const long lastTwo = n % 100, last = n % 10;
    if (lastTwo < 12 || lastTwo > 14)
        if (last >= 2 && last <= 4)
            return u("раза");
    return u("раз");
}

// The table's look: headings, work rows, bold subtotal rows.
Format rowFormat(bool bold, const char* numFmt = xls::fmt::General) {
    // Each table cell is 9-point, boxed, wrapping and top-aligned. Only the weight and the number
    // format vary, so subtotal rows match work rows in every other respect.
    return Format::body().size(9).bold(bold).box().num(numFmt).wrap().top_();
}

// Fills the six columns of one row: the number centred, three text columns, the cost grouped with
// two decimals and the tariff with two decimals. Empty strings still write empty text cells.
void tableRow(Sheet& s, int row, const QString& number, const QString& name, const QString& group,
              const QString& period, double cost, double tariff, bool bold) {
    const Format text = rowFormat(bold);
    s.text(cell(0, row), utf8(number), Format(text).center());
    s.text(cell(1, row), utf8(name), text);
    s.text(cell(2, row), utf8(group), text);
    s.text(cell(3, row), utf8(period), text);
    s.number(cell(4, row), cost, rowFormat(bold, xls::fmt::Grouped2));
    s.number(cell(5, row), tariff, rowFormat(bold, xls::fmt::Dec2));
}

// Spreads the yearly cost per square metre per month: 120 000 a year over 1 000 m² gives 120000 /
// 1000 / 12 = 10. A building with no area gets 0 rather than a division by zero.
double tariffOf(double yearly, double area) {
    return area > 0 ? yearly / area / 12 : 0;
}

// QString::number ignores the locale, so 1234.5 shows as "1234.50 кв.м" with a dot.
QString area(double m2) {
    return QString::number(m2, 'f', 2) + u(" кв.м");
}

// One building's page from `row` on; returns the row after it.
int buildingPage(const Input& in, size_t index, Sheet& s, int row) {
    // index must be valid in both organisation.buildings and result.buildings. The two vectors are
    // read in parallel, and further down each building's works are matched to result works by
    // position as well.
    const model::Organisation& org = in.organisation;
    const model::Particulars& p = org.particulars;
    const model::Building& b = org.buildings[index];
    const engine::BuildingResult& r = in.result.buildings[index];
    const double m2 = b.area();

    const Format small = Format::caption().left_();
    // The approval block sits in columns D–F over three rows (heading, signature with the head's
    // name, date line); row += 4 then leaves one blank row.
    s.merge(utf8(QStringLiteral("D%1:F%1").arg(row)), xls::forms::Approve, small);
    s.merge(utf8(QStringLiteral("D%1:F%1").arg(row + 1)),
            utf8(u("________________ ") + p.director.trimmed()), small);
    s.merge(utf8(QStringLiteral("D%1:F%1").arg(row + 2)), xls::forms::DateLine, small);
    row += 4;
    s.merge(spanAt(row++), utf8(p.name.trimmed()), Format::body().bold().center());
    QStringList particulars;
    if (!p.inn.trimmed().isEmpty())
        particulars << u("ИНН ") + p.inn.trimmed();
    // The legal address wins, and the actual one is used only when the legal one is blank. With
    // neither an INN nor an address, an empty line is still merged.
    const QString legal =
        p.legalAddress.trimmed().isEmpty() ? p.actualAddress.trimmed() : p.legalAddress.trimmed();
    if (!legal.isEmpty())
        particulars << legal;
    s.merge(spanAt(row++), utf8(particulars.join(QStringLiteral(", "))), Format::body().center());
    ++row;
    s.merge(spanAt(row++), "СВОДКА ТАРИФОВ НА СОДЕРЖАНИЕ И РЕМОНТ ОБЩЕГО ИМУЩЕСТВА",
            Format::title().bold().center());
    s.merge(spanAt(row++), "для общего собрания собственников помещений в многоквартирном доме",
            Format::body().center());
    ++row;
    const model::Characteristics& c = b.characteristics;
    const Format line = Format::body().left_();
    s.merge(spanAt(row++), utf8(u("Адрес дома: ") + b.address()), line);
    s.merge(spanAt(row++),
            utf8(u("Этажей: %1; квартир: %2; площадь жилых помещений: %3; нежилых помещений: %4")
                     .arg(c.floors)
                     .arg(c.flats)
                     .arg(area(c.residentialArea), area(c.nonResidentialArea))),
            line);
    s.merge(spanAt(row++), utf8(u("Период: ") + engine::periodText(org.parameters)), line);
    ++row;

    const Format heading = xls::forms::heading(true, 9);
    const char* const headings[Columns] = {
        "№ п/п",         "Работа, услуга",        "Группа работ",
        "Периодичность", "Стоимость в год, руб.", "Тариф, руб. за кв.м в месяц"};
    for (int col = 0; col < Columns; ++col)
        s.text(cell(col, row), headings[col], heading);
    // The fixed 38-point height gives the longest headings three lines. fitRows later only raises
    // rows, never lowers them.
    s.height(row++, 38); // three lines of the headings' type

    // Works are grouped by kind in kind order, not in their stored order. A kind with no works
    // takes no number, so numbering stays consecutive: with works only in kinds 0 and 2, they
    // appear as 1 and 2.
    double total = 0;
    int kindNumber = 0;
    for (int kind = 0; kind < model::workKindCount; ++kind) {
        double kindCost = 0;
        int workNumber = 0;
        for (size_t w = 0; w < b.works.size(); ++w) {
            const model::Work& work = b.works[w];
            if (int(work.kind) != kind)
                continue;
            if (workNumber == 0) {
                ++kindNumber;
                s.merge(spanAt(row++),
                        utf8(QStringLiteral("%1. ").arg(kindNumber) + u(workKindNames[kind])),
                        rowFormat(true).italic());
            }
            // The index w, not the position within the kind, links b.works[w] to its result
            // r.works[w].
            const double cost = r.works[w].items.total;
            kindCost += cost;
            tableRow(s, row++, QStringLiteral("%1.%2.").arg(kindNumber).arg(++workNumber),
                     work.name, work.group, periodicity(work), cost, tariffOf(cost, m2), false);
        }
        if (workNumber > 0)
            tableRow(s, row++, {}, u("Итого: ") + u(workKindNames[kind]), {}, {}, kindCost,
                     tariffOf(kindCost, m2), true);
        total += kindCost;
    }

    // The management: a service of its own adds its share of the line to the
    // building; spread over the works, it is already inside their costs.
    if (org.parameters.management == model::ManagementWay::SeparateService) {
        // managementPart gives this building's fraction of the organisation's management cost: a
        // cost of 600 000 and a part of 0.25 put 150 000 on this page, and that amount is added to
        // the total.
        const double share =
            in.result.management.items.total * engine::managementPart(org, in.result, index);
        tableRow(s, row++, {}, u("Управление многоквартирным домом"), {}, {}, share,
                 tariffOf(share, m2), true);
        total += share;
    } else {
        // The share is summed from each work's ManagementShare item only to be shown. It is
        // neither bold nor added to total, since the work costs already count it.
        double share = 0;
        for (const engine::WorkResult& w : r.works)
            share += w.items[model::CostItem::ManagementShare];
        tableRow(s, row++, {}, u("в том числе управление (в стоимости работ)"), {}, {}, share,
                 tariffOf(share, m2), false);
    }
    tableRow(s, row++, {}, u("ВСЕГО по дому"), {}, {}, total, tariffOf(total, m2), true);
    // Returns the row after the last signature line; the caller adds one more row for the next
    // page's note line.
    row += 2;
    s.merge(spanAt(row++), utf8(u("Руководитель ________________ ") + p.director.trimmed()), line);
    ++row;
    s.merge(spanAt(row++), "Составил: ________________", line);
    return row;
}

} // namespace

// Joins the count from periodNorm with the unit text in periodName, keeping up to six significant
// digits and turning the decimal dot into a comma. For norm "2" and name "раз в год" it gives "2
// раза в год": mid(3) keeps " в год" and timesWord supplies the agreeing form. Without a norm the
// name alone is returned.
QString periodicity(const model::Work& work) {
    const QString name = work.periodName.simplified();
    const QString norm = work.periodNorm.simplified();
    if (norm.isEmpty())
        return name;
    const double count = engine::textNumber(norm);
    const QString shown =
        QString::number(count, 'g', 6).replace(QLatin1Char('.'), QLatin1Char(','));
    if (name.startsWith(u("раз ")) || name == u("раз"))
        return shown + QLatin1Char(' ') + timesWord(count) + name.mid(3);
    return shown + QLatin1Char(' ') + name;
}

xls::Workbook ownersSummary(const Input& in) {
    // Starts as a portrait workbook at 100 %; fitPrintScale at the end may switch it to
    // fit-to-width or to the minimum scale.
    xls::Workbook book("owners", "1", xls::Orientation::Portrait, 100);
    Sheet& s = book.sheet;
    const double widths[Columns] = {6, 34, 20, 15, 14, 12};
    for (int col = 0; col < Columns; ++col)
        s.width(xls::columnName(col), widths[col]);
    s.page().left = s.page().right = 0.5;

    std::vector<size_t> buildings;
    // A non-negative target picks one building. Otherwise every building gets a page, in stored
    // order.
    if (in.target.building >= 0) {
        building(in); // throws when the index names none
        buildings.push_back(size_t(in.target.building));
    } else
        for (size_t b = 0; b < in.organisation.buildings.size(); ++b)
            buildings.push_back(b);
    // The first row of each building's block is kept for the sample note, so buildingPage starts
    // one row below it. rowBreaks hold 0-based rows at which cut in Paper.cpp starts a page, so
    // row - 1 breaks right at the next building's note row.
    int row = 1;
    for (size_t b : buildings) {
        if (row > 1)
            s.page().rowBreaks.push_back(row - 1);
        if (in.sample)
            s.merge(spanAt(row), utf8(sampleNote()), Format::body().bold().italic());
        row = buildingPage(in, b, s, row + 1);
    }
    // Both run once every cell is written, because they measure the finished sheet: fitRows
    // measures texts against column widths, and fitPrintScale measures the total width.
    fitRows(s);
    fitPrintScale(s);
    return book;
}

} // namespace reports
