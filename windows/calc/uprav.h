#pragma once

#include "model/document.h"

#include <QWidget>

class QPushButton;
class QTabWidget;
class StringGrid;
struct Shown;

// The management (general operating) overhead: a one-row summary by cost
// item above a tab per cost item; the tab of other direct expenses lists
// their twelve kinds, each with a sub-tab of its own.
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

private:
    void fillKind(StringGrid* grid, const Shown& shown, int kind);
    void composeTabs();
    void FormCreate();

    QPushButton* BitBtn27;
    StringGrid* StringGrid23;
    QTabWidget* PageControl1;
    QTabWidget* PageControl2;
    StringGrid* StringGrid10;

    model::Document& document_;
};
