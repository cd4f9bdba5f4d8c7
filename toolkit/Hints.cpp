/*
 * Splits "short|long" hint texts and sets the halves as the tool tip and status tip of widgets and
 * actions.
 */
#include "toolkit/Hints.h"

#include <QAction>
#include <QWidget>

QString shortHint(const QString& hint) {
    // The split is at the first bar: "a|b|c" gives "a" here and "b|c" from longHint. With no bar,
    // both parts are the whole text.
    return hint.section(QLatin1Char('|'), 0, 0);
}

QString longHint(const QString& hint) {
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void setHint(QWidget* widget, const QString& hint, bool showToolTip) {
    widget->setToolTip(showToolTip ? shortHint(hint) : QString());
    widget->setStatusTip(longHint(hint));
}

void setHint(QAction* action, const QString& hint) {
    action->setToolTip(shortHint(hint));
    action->setStatusTip(longHint(hint));
}
