/*
 * Shows the organisation's profit in a top grid and the taxes paid out of profit in a grid on the
 * window's single tab. Both grids are filled from the document's calculated figures. The
 * constructor places the widgets at fixed rectangles and then calls FormCreate. FormCreate ties
 * the document's changed signal to refresh, so every change refills both grids.
 */
#include "windows/calc/pribyl.h"

#include "toolkit/Fonts.h"
#include "windows/calc/catalogue.h"
#include "windows/calc/controls.h"
#include "windows/calc/figures.h"

#include <QTabWidget>

TfrmPribyl::TfrmPribyl(model::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("frmPribyl"));
    setFont(tahoma8());
    resize(558, 357);
    StringGrid2 =
        addGrid(this, "StringGrid2", QRect(8, 8, 542, 65), AnchorLeft | AnchorTop | AnchorRight,
                StringGrid::GridLines | StringGrid::RangeSelect, 0);
    PageControl1 = addPageControl(this, "PageControl1", QRect(8, 79, 542, 270), AnchorsAll);
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet3"));
    sheet->resize(534, 242);
    PageControl1->addTab(sheet,
                         QStringLiteral("Прибыль отчисляемая (налоги, уплачиваемые из прибыли)"));
    StringGrid4 =
        addGrid(sheet, "StringGrid4", QRect(3, 3, 528, 236), AnchorsAll,
                StringGrid::GridLines | StringGrid::RangeSelect | StringGrid::ColSizing, 1);
    FormCreate();
}

void TfrmPribyl::FormCreate() {
    connect(&document_, &model::Document::changed, this, [this] { refresh(); });
    refresh();
}

// Computes the figures once and feeds the same Shown to both grids, so they agree.
void TfrmPribyl::refresh() {
    const Shown shown = calculated(document_);
    fillGrid(StringGrid4, profitTaxGrid(shown));
    fillGrid(StringGrid2, profitGrid(shown));
}
