#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>

class QMdiSubWindow;
class QWidget;

// How a work window sits in the main window's frame. The frame (a
// QMdiSubWindow) appears only when the opener shows the window, so the
// settings are applied then: the designed client size, a fixed single border
// without a maximize button where the window asks for one, the top-left
// corner of the frame's client area where the window asks for it, and the
// window's activation handler, called each time its frame becomes the
// active child window.
class ChildFrame : public QObject {
public:
    enum Border { Sizeable, FixedSingle };
    enum Position { DefaultPosition, TopLeft };

    ChildFrame(QWidget* form, QSize clientSize, Border border, Position position,
               std::function<void()> onActivate = {});

    QMdiSubWindow* subWindow() const;

    // Closes the window: its frame when it has one, else the bare form.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(QMdiSubWindow* sub);

    QWidget* form_;
    QSize clientSize_;
    Border border_;
    Position position_;
    std::function<void()> onActivate_;
    QPointer<QMdiSubWindow> sub_;
};
