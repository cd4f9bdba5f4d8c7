#include "windows/input/ChildFrame.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

ChildFrame::ChildFrame(QWidget* form, QSize clientSize, Border border, Position position)
    : QObject(form), form_(form), clientSize_(clientSize), border_(border), position_(position) {
    setObjectName(QStringLiteral("ChildFrame"));
    form->installEventFilter(this);
}

void ChildFrame::close() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget()))
        sub->close();
    else
        form_->close();
}

bool ChildFrame::eventFilter(QObject* watched, QEvent* event) {
    // The frame maximizes a window opened while another is maximized; one of
    // a fixed size would then sit in a corner of an otherwise empty area, so
    // it stays as it was designed. The event's type is asked first: while the
    // frame is being destroyed, comparing with the guarded pointer would take
    // a half-destroyed object for a QMdiSubWindow.
    if (event->type() == QEvent::WindowStateChange && watched == sub_ && sub_->isMaximized()) {
        keepDesignedSize();
        return false;
    }
    if (watched != form_)
        return false;
    if (event->type() == QEvent::Show && !sub_) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget()))
            attach(sub);
    }
    return false;
}

void ChildFrame::attach(QMdiSubWindow* sub) {
    sub_ = sub;
    if (border_ == FixedSingle) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint);
        sub->installEventFilter(this);
        keepDesignedSize();
    }
    if (position_ == TopLeft)
        sub->move(0, 0);
}

// The frame's margins are known only once it is not maximized.
void ChildFrame::keepDesignedSize() {
    sub_->setWindowState(sub_->windowState() & ~Qt::WindowMaximized);
    sub_->setFixedSize(clientSize_.grownBy(sub_->contentsMargins()));
}

QMdiSubWindow* ChildFrame::subWindow() const {
    return sub_;
}
