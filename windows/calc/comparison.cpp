/*
 * Compares the open document with an organisation read from another file, without editing either.
 * The other organisation is calculated once in the constructor and kept in otherResult_, while the
 * document's results are fetched again by refresh on each Document::changed. refresh uses
 * documentIsThen to pick the earlier period, calls engine::compare with that period first,
 * rewrites the caption naming both sources, and fills the grid with one total row per building
 * followed by a row per work. The report button only passes its click on as reportRequested.
 */
#include "windows/calc/comparison.h"

#include "engine/format.h"
#include "engine/results.h"
#include "toolkit/Fonts.h"
#include "toolkit/GridHelpers.h"
#include "toolkit/StringGrid.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The column order must match engine::comparisonHeadings; Columns is the count, used by
// setColCount and by the heading loop.
enum Column { Number, Name, Group, TariffThen, TariffNow, Change, Percent, Movers, Note, Columns };

// Stops the build when the headings and the columns differ in number.
static_assert(std::size(engine::comparisonHeadings) == Columns);

// A tariff cell stays empty for a period the row is absent from (inThen or inNow false); the
// change, per cent, movers and note cells are filled by the engine helpers in every case.
void showRow(StringGrid* grid, int row, const QString& number, const engine::ComparedRow& r) {
    grid->setCell(Number, row, number);
    grid->setCell(Name, row, r.name);
    grid->setCell(Group, row, r.group);
    grid->setCell(TariffThen, row, r.inThen ? format::plain(r.tariffThen) : QString());
    grid->setCell(TariffNow, row, r.inNow ? format::plain(r.tariffNow) : QString());
    grid->setCell(Change, row, format::plain(r.change()));
    grid->setCell(Percent, row, engine::percentText(r));
    grid->setCell(Movers, row, engine::moversText(r));
    grid->setCell(Note, row, engine::presenceNote(r));
}

} // namespace

TfrmComparison::TfrmComparison(model::Document& document, model::Organisation other,
                               const QString& otherFile, QWidget* parent)
    : QWidget(parent), document_(document), other_(std::move(other)),
      otherResult_(engine::calculate(other_)), otherFile_(otherFile) {
    setObjectName(QStringLiteral("frmComparison"));
    setFont(tahoma8());
    resize(780, 360);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    StringGrid1 = new StringGrid(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setOptions(StringGrid::GridLines | StringGrid::RangeSelect |
                            StringGrid::ColSizing);
    StringGrid1->setFixedCols(0);
    // Name + 1 is 2, so the Number and Name columns stay frozen while the rest scrolls.
    StringGrid1->setFrozenCols(Name + 1); // the number and the name stay in view
    layout->addWidget(StringGrid1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("Отчет..."), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Вывести сравнение в книгу Excel, в PDF или на печать"));
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmComparison::reportRequested);
    connect(&document_, &model::Document::changed, this, [this] { refresh(); });
    refresh();
}

bool TfrmComparison::documentIsThen() const {
    // The document is the earlier period when the other organisation's parameters start later, as
    // judged by engine::startsLater.
    return engine::startsLater(other_.parameters, document_.organisation().parameters);
}

void TfrmComparison::refresh() {
    const engine::Period open{document_.organisation(), engine::results(document_)};
    const engine::Period read{other_, otherResult_};
    const bool openIsThen = documentIsThen();
    // compare takes the earlier period first, so the open document is passed first or second
    // depending on which period starts earlier.
    comparison_ = openIsThen ? engine::compare(open, read) : engine::compare(read, open);

    const QString openName = document_.isSample() ? QStringLiteral("встроенный пример")
                                                  : QStringLiteral("открытая база данных");
    const QString otherName = QStringLiteral("файл «%1»").arg(QDir::toNativeSeparators(otherFile_));
    Label1->setText(QStringLiteral("%1. Прошлый период: %2 (%3); новый период: %4 (%5). "
                                   "Тарифы в рублях за кв.м общей площади в месяц; изменение в "
                                   "процентах от тарифа прошлого периода.")
                        .arg(comparison_.organisation, engine::periodText(comparison_.then),
                             openIsThen ? openName : otherName, engine::periodText(comparison_.now),
                             openIsThen ? otherName : openName));

    // One heading row plus, per building, a total row and a row per work: two buildings with 3 and
    // 1 works give 1 + 4 + 2 = 7 rows.
    int rows = 1;
    for (const engine::ComparedBuilding& b : comparison_.buildings)
        rows += 1 + int(b.works.size());
    StringGrid1->setColCount(Columns);
    // The grid never has fewer than two rows, so with no buildings a single empty row stays below
    // the headings.
    StringGrid1->setRowCount(std::max(rows, 2));
    for (int col = 0; col < Columns; ++col)
        StringGrid1->setCell(col, 0, QString::fromUtf8(engine::comparisonHeadings[col]));
    int row = 1;
    for (size_t b = 0; b < comparison_.buildings.size(); ++b) {
        const engine::ComparedBuilding& building = comparison_.buildings[b];
        // Buildings are numbered from 1; the second building's total row shows "2." and its works
        // "2.1.", "2.2." and so on.
        const QString number = QString::number(b + 1);
        showRow(StringGrid1, row++, number + QLatin1Char('.'), building.total);
        for (size_t w = 0; w < building.works.size(); ++w)
            showRow(StringGrid1, row++, QStringLiteral("%1.%2.").arg(number).arg(w + 1),
                    building.works[w]);
    }
    // Column widths are fitted only after every cell has been written.
    autoSizeGrid(StringGrid1);
}
