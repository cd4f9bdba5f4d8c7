#pragma once

#include "model/document.h"
#include "windows/calc/catalogue.h"
#include "windows/calc/figures.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class StringGrid;
enum class LineAction;
enum class LineList;

// The tariffs of a building's works, broken down by cost item: the buildings
// tree chooses the building, its work-group tree refills the tariff grid, and
// a cell of a work brings forward the tab that breaks that cost item down,
// the tabs showing that work's lines. The tabs' buttons edit those lines.
class TfrmTarify : public QWidget {
    Q_OBJECT
    // What a report of one building or one work takes from the window: the
    // building shown and the work whose lines the tabs show (0: none).
    Q_PROPERTY(int selectedBuildingId READ selectedBuildingId)
    Q_PROPERTY(int selectedWorkId READ selectedWorkId)
public:
    // Shows `document`; with none, the built-in sample.
    explicit TfrmTarify(model::Document& document = model::sampleDocument(),
                        QWidget* parent = nullptr);

    // The tariff grid for the chosen group of works (none chosen: the
    // building's first group), and for a node that is not a group.
    void fill1();
    void fill2();

    void TreeView1Change(QObject* Sender, QTreeWidgetItem* Node);
    void TreeView2Change(QObject* Sender, QTreeWidgetItem* Node);
    void StringGrid7SelectCell(QObject* Sender, int ACol, int ARow, bool& CanSelect);
    // "Пересчитать все работы во всех объектах".
    void BitBtn29Click();
    // Shows work `workId` of building `buildingId`: its group in the tariff
    // grid, its row chosen and its lines in the tabs (where the data check
    // points). A work that is gone shows the building alone.
    void openOn(int buildingId, int workId);

    int selectedBuildingId() const { return building_; }
    int selectedWorkId() const { return tabsFilled_ && tabsBuilding_ == building_ ? tabsWork_ : 0; }

signals:
    // A tab's report button: the breakdown of its cost item for the building
    // shown.
    void reportRequested(const BreakdownRequest& request);
    // Every work was recalculated and its results written.
    void recalculated();
    // The toolbar's owners' summary of the building shown.
    void ownersSummaryRequested();

private:
    // The tariff grid for `group`; none: a node that is not a group of works.
    void fillGroup(const std::optional<WorkGroup>& group);
    // The building shown, by its place in the organisation; none when there
    // are no buildings.
    std::optional<size_t> buildingIndex() const;
    std::optional<WorkGroup> firstGroup() const;
    // The tabs show the lines of the work (building id, work id) or, when it
    // is gone, of the building's first work.
    void showWork(int building, int work);
    void fillTabs();
    void fillBuildingsTree();
    void fillGroupsTree();
    // Reads the document again, keeping what is chosen where it still exists.
    void refresh();
    void editLines(LineAction action, LineList list, const QString& caption, StringGrid* grid);
    void connectTabButtons();
    void composeToolBar();
    void composeTrees();
    void composeTabs();
    void FormCreate();

    QFrame* Panel1;
    QPushButton* BitBtn33;
    QPushButton* BitBtn29;
    QPushButton* OwnersSummary;
    QLineEdit* Edit1;
    QProgressBar* ProgressBar1;
    QTreeWidget* TreeView1;
    QTreeWidget* TreeView2;
    StringGrid* StringGrid13;
    QTabWidget* PageControl1;

    model::Document& document_;
    std::optional<Shown> shown_;
    int building_ = 0; // id of the building shown
    // What the tariff grid shows: nothing yet, or a node's figures (a group
    // or, with none, the building's total alone), with the works' ids by row
    // from row 3 on.
    bool gridFilled_ = false;
    std::optional<WorkGroup> gridGroup_;
    std::vector<int> rowWorks_;
    // The work whose lines the tabs show.
    int tabsBuilding_ = 0;
    int tabsWork_ = 0;
    bool tabsFilled_ = false;
    // The trees' contents as last laid out, so that a refresh that changes
    // neither keeps their nodes, selection and expansion.
    QStringList buildingsShape_;
    QStringList groupsShape_;
};
