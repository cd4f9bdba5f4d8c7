/*
 * Gives a QTreeWidget the fixed look and behaviour of the windows' read-only trees in one setup
 * call. The settings are made here, and one connection keeps expanding selected nodes afterwards.
 */
#include "toolkit/TreeView.h"

#include <QHeaderView>
#include <QPalette>
#include <QTreeWidget>

void setupTreeView(QTreeWidget* tree) {
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setIndentation(19);
    // Texts are never shortened: the column takes the widest text on view
    // and the tree scrolls sideways.
    tree->setTextElideMode(Qt::ElideNone);
    tree->header()->setStretchLastSection(false);
    // The column is sized to its contents and does not stretch, so it can grow wider than the
    // viewport, which brings up the horizontal scroll bar.
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    QPalette palette = tree->palette();
    // Copying the active highlight colours into the inactive group keeps the selection drawn the
    // same when the tree loses focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    tree->setPalette(palette);
    // A node is expanded only when the selection changes, so collapsing the selected node by hand
    // holds until another node is selected.
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [tree] {
        for (QTreeWidgetItem* item : tree->selectedItems())
            item->setExpanded(true);
    });
}
