#pragma once

#include <QString>

class QAction;
class QWidget;

// Hints are written "short|long": the short part is the tool tip, the long
// part what the main window's status bar shows (the whole text when there is
// no bar). `showToolTip` false keeps the status-bar text but shows no tool tip.
void setHint(QWidget* widget, const QString& hint, bool showToolTip = true);
void setHint(QAction* action, const QString& hint);

QString shortHint(const QString& hint);
QString longHint(const QString& hint);
