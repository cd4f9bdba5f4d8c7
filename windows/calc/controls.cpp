/*
 * Creates named, placed child controls for the calculation windows, each taking its object name
 * from a Latin-1 string and its position and anchors through the global place helper.
 * addBreakdownTab combines the others: it adds a sheet as a tab, tags the sheet with its cost item
 * as a dynamic property, optionally adds a raised tool panel with a row of 33-pixel buttons, and
 * adds the breakdown grid. bringTabForward later finds a tab by that same property.
 */
#include "windows/calc/controls.h"

#include "toolkit/Hints.h"

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The sheet property that holds the cost item its tab breaks down.
constexpr const char* costItemProperty = "costItem";

} // namespace

// The parameter `place` hides the global place helper, so the body reaches it as ::place; the
// button's object name and hint are set before it is positioned.
QPushButton* addBitBtn(QWidget* parent, const char* name, const QRect& place,
                       const ButtonRole& role) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(glyph(role.picture));
    button->setIconSize(QSize(24, 24));
    setHint(button, QString::fromUtf8(role.hint));
    ::place(button, place);
    return button;
}

QFrame* addPanel(QWidget* parent, const char* name, const QRect& place, Anchors anchors) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    ::place(panel, place, anchors);
    return panel;
}

StringGrid* addGrid(QWidget* parent, const char* name, const QRect& place, Anchors anchors,
                    StringGrid::Options options, int fixedCols) {
    auto* grid = new StringGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setOptions(options);
    grid->setFixedCols(fixedCols);
    ::place(grid, place, anchors);
    return grid;
}

QTabWidget* addPageControl(QWidget* parent, const char* name, const QRect& place, Anchors anchors) {
    auto* pages = new QTabWidget(parent);
    pages->setObjectName(QString::fromLatin1(name));
    ::place(pages, place, anchors);
    return pages;
}

QWidget* addBreakdownTab(QTabWidget* pages, const QSize& client, const BreakdownTab& tab,
                         const QRect& panelPlace, const std::vector<ButtonRole>& roles) {
    auto* sheet = new QWidget;
    sheet->setObjectName(QString::fromLatin1(tab.sheet));
    // The sheet is sized to the client area before its panel and grid are placed on it.
    sheet->resize(client);
    pages->addTab(sheet, QString::fromUtf8(tab.caption));
    // A tab without a cost item gets no property, so bringTabForward passes over it because the
    // variant is invalid.
    if (tab.item)
        sheet->setProperty(costItemProperty, int(*tab.item));
    if (tab.panel) {
        QFrame* panel =
            addPanel(sheet, tab.panel, panelPlace, AnchorLeft | AnchorTop | AnchorRight);
        // The buttons take the last roles: with 5 roles and 3 buttons firstRole is 2, so the
        // buttons get roles 2, 3 and 4.
        const size_t firstRole = roles.size() - tab.buttons.size();
        for (size_t i = 0; i < tab.buttons.size(); ++i)
            addBitBtn(panel, tab.buttons[i], QRect(int(i) * 33, 0, 33, 33), roles[firstRole + i]);
    }
    addGrid(sheet, tab.grid, tab.gridPlace, tab.gridAnchors,
            StringGrid::GridLines | StringGrid::RangeSelect | StringGrid::ColSizing |
                tab.gridExtras,
            tab.fixedCols);
    return sheet;
}

void bringTabForward(QTabWidget* pages, std::optional<model::CostItem> item) {
    // No item leaves the current tab as it is.
    if (!item)
        return;
    for (int i = 0; i < pages->count(); ++i) {
        const QVariant key = pages->widget(i)->property(costItemProperty);
        // Cost items are compared as ints, matching how addBreakdownTab stored them; the first
        // matching tab wins.
        if (key.isValid() && key.toInt() == int(*item)) {
            pages->setCurrentIndex(i);
            return;
        }
    }
}
