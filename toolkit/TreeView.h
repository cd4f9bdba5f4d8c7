#pragma once

class QTreeWidget;

// Gives a tree the settings of the windows' read-only trees: no header, labels
// not editable, one node selected at a time, the selection still drawn when
// the tree loses the focus, an indent of 19 pixels, and a node expanded as
// soon as it is selected (auto-expand). Node texts are shown whole, the tree
// scrolling sideways when they are wider than it.
void setupTreeView(QTreeWidget* tree);
