#pragma once

#include "model/document.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class StringGrid;

// The organisation's buildings as a tree and, for the building chosen, its
// general characteristics and its works and services by kind. The window
// shows the sample building with its sample work; it composes its grids
// once, on creation, and carries no other action: selecting nodes,
// switching tabs, pressing its buttons and typing into its filter boxes
// change nothing.
class TfrmDOMA : public QWidget {
    Q_OBJECT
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

    // Composes the sample data set: the address fields, then the grids in
    // tab order, each fitted as soon as it is filled.
    void FormCreate();
    // Lays out a grid of works of a repair kind: headings and three empty
    // rows, then fits it.
    void fillpro(StringGrid* grid);

private:
    void createTreeToolBar();
    void createTabs();

    model::Document& document_;
};
