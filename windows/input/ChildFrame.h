#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QMdiSubWindow;
class QWidget;

// How a work window sits in the main window's frame. The frame (a
// QMdiSubWindow) appears only when the opener shows the window, so the
// settings are applied then: a fixed single border, of the designed client size,
// without a maximize button where the window asks for one, the top-left
// corner of the frame's client area where the window asks for it.
class ChildFrame : public QObject {
public:
    enum Border { Sizeable, FixedSingle };
    enum Position { DefaultPosition, TopLeft };

    ChildFrame(QWidget* form, QSize clientSize, Border border, Position position);

    QMdiSubWindow* subWindow() const;

    // Closes the window: its frame when it has one, else the bare form.
    void close();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(QMdiSubWindow* sub);
    // Fixes the frame at the designed client size, not maximized.
    void keepDesignedSize();

    QWidget* form_;
    QSize clientSize_;
    Border border_;
    Position position_;
    QPointer<QMdiSubWindow> sub_;
};
