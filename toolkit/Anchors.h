#pragma once

#include <QRect>

class QWidget;

// Which edges of its parent a control keeps its distance to when the parent
// is resized. Left and right together stretch the control's width, top and
// bottom together its height; a lone right or bottom anchor moves it.
enum Anchor { AnchorLeft = 1, AnchorTop = 2, AnchorRight = 4, AnchorBottom = 8 };
using Anchors = int;
constexpr Anchors AnchorsTopLeft = AnchorLeft | AnchorTop;
constexpr Anchors AnchorsAll = AnchorLeft | AnchorTop | AnchorRight | AnchorBottom;

// Gives `widget` its designed place within its parent (left, top, width,
// height) and keeps it there by `anchors` whenever the parent is resized.
// The parent's size at this call is taken as its designed size, so set the
// parent's size before placing its controls.
void place(QWidget* widget, const QRect& designed, Anchors anchors = AnchorsTopLeft);
