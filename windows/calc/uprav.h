#pragma once

#include "model/document.h"
#include "windows/calc/catalogue.h"
#include "windows/calc/figures.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QTabWidget;
class StringGrid;
struct BreakdownTab;
struct LinePlace;

// The management (general operating) overhead: a one-row summary by cost
// item above a tab per cost item; the tab of other direct expenses lists
// their twelve kinds, each with a sub-tab of its own. The tabs' buttons edit
// the management line's cost lines.
class TfrmUprav : public QWidget {
    Q_OBJECT
public:
    // Shows `document`; with none, the built-in sample.
    explicit TfrmUprav(model::Document& document = model::sampleDocument(),
                       QWidget* parent = nullptr);

    // Lays out a sub-tab grid of other direct expenses: the lines of its kind
    // and their total.
    void fillpro(StringGrid* grid);

    void StringGrid7SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
    void StringGrid10SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);

signals:
    // A report button: the breakdown of its tab (none: the whole overhead)
    // for the management line or for its part of each building.
    void reportRequested(const BreakdownRequest& request);

private:
    void fillKind(StringGrid* grid, int kind);
    // Reads the document again and refills every grid.
    void refresh();
    void composeTabs();
    void connectButtons(const BreakdownTab& tab, const std::optional<LinePlace>& place,
                        const BreakdownRequest& report);
    void FormCreate();

    QPushButton* BitBtn27;
    StringGrid* StringGrid23;
    QTabWidget* PageControl1;
    QTabWidget* PageControl2;
    StringGrid* StringGrid10;

    model::Document& document_;
    std::optional<Shown> shown_;
};
