#pragma once

#include "model/document.h"

#include <QWidget>

#include <optional>

class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class StringGrid;

// The tariffs of a building's works, broken down by cost item: the work-group
// tree refills the tariff grid, and a cell of a work in a cost-item column
// brings forward the tab that breaks that cost item down.
class TfrmTarify : public QWidget {
    Q_OBJECT
public:
    // Shows `document`; with none, the built-in sample.
    explicit TfrmTarify(model::Document& document = model::sampleDocument(),
                        QWidget* parent = nullptr);

    // The tariff grid for the sample group, and for any other group.
    void fill1();
    void fill2();

    void TreeView2Change(QObject* Sender, QTreeWidgetItem* Node);
    void StringGrid7SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);

private:
    // The group of works the tree offers with no database open.
    static QString shownGroup();
    // The tariff grid for `group`; none: a node that is not a group of works.
    void fillGroup(const std::optional<QString>& group);
    void composeToolBar();
    void composeTrees();
    void composeTabs();
    void FormCreate();

    QFrame* Panel1;
    QPushButton* BitBtn33;
    QPushButton* BitBtn29;
    QLineEdit* Edit1;
    QProgressBar* ProgressBar1;
    QTreeWidget* TreeView1;
    QTreeWidget* TreeView2;
    StringGrid* StringGrid13;
    QTabWidget* PageControl1;

    model::Document& document_;
};
