#pragma once

#include "model/costitems.h"
#include "toolkit/Anchors.h"
#include "toolkit/Glyphs.h"
#include "toolkit/StringGrid.h"

#include <QRect>
#include <optional>
#include <vector>

class QFrame;
class QPushButton;
class QTabWidget;
class QWidget;

// Building blocks the calculation windows compose their controls from.

// What a tool button is for: its hint and its picture.
struct ButtonRole {
    const char* hint;
    Glyph picture;
};

// The extras of the grids that also let the user resize rows and move
// between cells with the Tab key.
inline const StringGrid::Options rowSizingAndTab = StringGrid::RowSizing | StringGrid::TabMovesCell;

// A tab of a breakdown tab area: the sheet, its tool panel with its buttons
// (from left 0 in steps of 33) and its breakdown grid.
struct BreakdownTab {
    const char* sheet;
    std::optional<model::CostItem> item; // the cost item it breaks down
    const char* caption;
    const char* panel; // nullptr: the tab has no tool panel
    std::vector<const char*> buttons;
    const char* grid;
    QRect gridPlace;
    Anchors gridAnchors = AnchorsAll;
    StringGrid::Options gridExtras = {}; // beyond lines, range selection, column sizing
    int fixedCols = 1;
};

// A 33 x 33 bit button with a 24 x 24 picture and its hint as tool tip.
QPushButton* addBitBtn(QWidget* parent, const char* name, const QRect& place,
                       const ButtonRole& role);

// A raised panel.
QFrame* addPanel(QWidget* parent, const char* name, const QRect& place, Anchors anchors);

StringGrid* addGrid(QWidget* parent, const char* name, const QRect& place, Anchors anchors,
                    StringGrid::Options options, int fixedCols);

QTabWidget* addPageControl(QWidget* parent, const char* name, const QRect& place, Anchors anchors);

// Adds `tab` to `pages`, whose sheets have the client size `client`. Its
// panel lies at `panelPlace`; the buttons take the last of `roles`, one
// each, in order (a panel with fewer buttons keeps the rightmost roles).
// Returns the sheet.
QWidget* addBreakdownTab(QTabWidget* pages, const QSize& client, const BreakdownTab& tab,
                         const QRect& panelPlace, const std::vector<ButtonRole>& roles);

// Makes the tab of `item` the current one; no such tab, no change.
void bringTabForward(QTabWidget* pages, std::optional<model::CostItem> item);
