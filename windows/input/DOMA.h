#pragma once

#include "model/document.h"
#include "windows/input/ApplyWorksDialog.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QFrame;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class StringGrid;

// The organisation's buildings as a tree and, for the building chosen, its
// general characteristics and its works and services by kind, as the
// document holds them. Its buttons add, change, copy and delete buildings,
// their characteristics and their works, and apply a work or a group of
// works to other buildings, each edit written to the document at once; the
// filter boxes narrow the lists of works by name. A button whose edit the
// document refuses (a read-only file, or a role that may not change that
// area: buildings, works, or the cost lines a copy or removal carries) says
// why before anything is typed and writes nothing. The built-in sample
// keeps nothing: there the window shows the sample building as composed on
// creation, and the buttons that would write only say why they cannot.
class TfrmDOMA : public QWidget {
    Q_OBJECT
    // What a report of one building takes from the window.
    Q_PROPERTY(int selectedBuildingId READ shownBuilding)
public:
    // Shows `document`; with none, the built-in sample.
    explicit TfrmDOMA(model::Document& document = model::sampleDocument(),
                      QWidget* parent = nullptr);

    QFrame* Panel1;
    QTreeWidget* TreeView1;
    QTabWidget* PageControl1;
    QTreeWidget* TreeView2;
    QTreeWidget* TreeView3;
    QTreeWidget* TreeView4;
    QTreeWidget* TreeView5;
    StringGrid* StringGrid1;
    StringGrid* StringGrid2;
    StringGrid* StringGrid3;
    StringGrid* StringGrid4;
    StringGrid* StringGrid5;
    StringGrid* StringGrid6;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QComboBox* ComboBox1;
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;

    // Composes what the document holds: the buildings tree, then for the
    // building shown the address fields and the grids in tab order, each
    // fitted as soon as it is filled, and the group trees.
    void FormCreate();
    // Lays out a grid of works of a repair kind with no works: headings and
    // three empty rows, then fits it.
    void fillpro(StringGrid* grid);

    // The building the tabs show (0: none); the first one until the user
    // selects another in the tree.
    int shownBuilding() const { return building_; }

    // The tree's tool buttons.
    void Button2Click();      // add a building
    void BitBtn24Click();     // change its address
    void BitBtn2Click();      // copy it with its works
    void SpeedButton2Click(); // delete it, after a question
    void BitBtn1Click();      // read the tree again
    // "Применить к другим домам...": a work or a group of the building shown
    // copied, with its cost lines, to the buildings the user ticks.
    void applyToOtherBuildings();
    // The tool buttons of the general tab.
    void BitBtn3Click(); // add or change the characteristics
    void BitBtn4Click(); // clear them, after a question
    // The tool buttons of the works' tabs, `tab` the index of the tab in
    // PageControl1: 1 periodic servicing, 2 minor, 3 current, 4 capital
    // repair, 5 utilities.
    void addWork(int tab);
    void changeWork(int tab);
    void deleteWork(int tab);
    void refreshGroups(int tab);
    void TreeView1Change();

private:
    void createTreeToolBar();
    void createTabs();
    void connectButtons();
    void fillTree();
    void fillBuilding();
    void fillWorks(int tab);
    void fillGroups(int tab);
    const model::Building* building() const;
    // The id of the work in the current row of `tab`'s grid, or 0.
    int currentWork(int tab) const;
    ApplyWorksDialog::Start applyStart() const;
    // False, having said why, when the document refuses edits of any of
    // `areas`.
    bool writable(const std::vector<model::Area>& areas);
    void addBuilding(model::Building b);
    // Commits the organisation as `edit` changes it; false, having shown the
    // message, when the document refuses.
    bool commit(const std::function<void(model::Organisation&)>& edit, const model::Change& change);

    model::Document& document_;
    int building_ = 0;
    bool filling_ = false;
};
