#include "windows/input/ChildFrame.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

ChildFrame::ChildFrame(QWidget* form, QSize clientSize, Border border, Position position,
                       std::function<void()> onActivate)
    : QObject(form), form_(form), clientSize_(clientSize), border_(border), position_(position),
      onActivate_(std::move(onActivate)) {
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
    const QMargins frame = sub->contentsMargins();
    const QSize outer = clientSize_.grownBy(frame);
    if (border_ == FixedSingle) {
        sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint);
        sub->setFixedSize(outer);
    } else {
        sub->resize(outer);
    }
    if (position_ == TopLeft)
        sub->move(0, 0);
    if (!onActivate_)
        return;
    connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] { onActivate_(); });
    if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub)
        onActivate_();
}

QMdiSubWindow* ChildFrame::subWindow() const {
    return sub_;
}
