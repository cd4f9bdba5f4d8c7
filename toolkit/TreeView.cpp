#include "toolkit/TreeView.h"

#include <QPalette>
#include <QTreeWidget>

void setupTreeView(QTreeWidget* tree) {
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setIndentation(19);
    QPalette palette = tree->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    tree->setPalette(palette);
    QObject::connect(tree, &QTreeWidget::itemSelectionChanged, tree, [tree] {
        for (QTreeWidgetItem* item : tree->selectedItems())
            item->setExpanded(true);
    });
}
