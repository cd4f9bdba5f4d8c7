/*
 * Keeps child widgets at their designed places while their parent is resized. place sets the
 * designed geometry and, for anchors beyond top-left, records it with the parent's current size.
 * One AnchorKeeper per parent, found again by object name among its direct children, watches the
 * parent's resize events and recomputes each recorded child.
 */
#include "toolkit/Anchors.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace {

struct Placement {
    // QPointer turns null when the child is deleted, so the filter skips it.
    QPointer<QWidget> widget;
    QRect designed;
    QSize parentDesigned;
    Anchors anchors;
};

// Example: designed (10, 20, 50, 30) in a 200 x 100 parent now 260 x 130 gives dx = 60 and dy =
// 30. Right with left widens it to 110; right alone moves its left edge to 70. Widths and heights
// stop at 0 when the parent shrinks.
QRect anchoredRect(const Placement& p, const QSize& parent) {
    QRect r = p.designed;
    const int dx = parent.width() - p.parentDesigned.width();
    const int dy = parent.height() - p.parentDesigned.height();
    if (p.anchors & AnchorRight) {
        if (p.anchors & AnchorLeft)
            r.setWidth(qMax(0, r.width() + dx));
        else
            r.moveLeft(r.left() + dx);
    }
    if (p.anchors & AnchorBottom) {
        if (p.anchors & AnchorTop)
            r.setHeight(qMax(0, r.height() + dy));
        else
            r.moveTop(r.top() + dy);
    }
    return r;
}

// One filter per parent; it re-places that parent's anchored children.
class AnchorKeeper : public QObject {
public:
    explicit AnchorKeeper(QWidget* parent) : QObject(parent) {
        setObjectName(QStringLiteral("AnchorKeeper"));
        parent->installEventFilter(this);
    }

    QVector<Placement> placements;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            const QSize size = static_cast<QWidget*>(watched)->size();
            for (const Placement& p : placements)
                if (p.widget)
                    p.widget->setGeometry(anchoredRect(p, size));
        }
        return false;
    }
};

} // namespace

void place(QWidget* widget, const QRect& designed, Anchors anchors) {
    widget->setGeometry(designed);
    QWidget* parent = widget->parentWidget();
    if (!parent || anchors == AnchorsTopLeft)
        return;
    auto* keeper = dynamic_cast<AnchorKeeper*>(
        parent->findChild<QObject*>(QStringLiteral("AnchorKeeper"), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new AnchorKeeper(parent);
    keeper->placements.append({widget, designed, parent->size(), anchors});
}
