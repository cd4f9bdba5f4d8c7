#pragma once

#include <QRect>
#include <QVector>

// How "Плитка горизонтально" and "Плитка вертикально" share the frame's
// area among `count` windows. Up to three windows stand one above the other
// (or side by side); more form a grid of floor(sqrt(count)) columns (or
// rows), the last ones taking the extra windows. The rectangles cover the
// area without gaps, in the order the windows are tiled.
enum class Tiling { OneAboveOther, SideBySide };

QVector<QRect> tileRects(const QRect& area, int count, Tiling tiling);

// `window` moved, not resized, so that it lies inside `area`; a window larger
// than the area keeps its top-left corner at the area's.
QRect placeInside(const QRect& window, const QRect& area);

// "Каскадом": windows of the given sizes, each keeping its size, stepped down
// and right by `step` from the area's top-left corner in the order given; a
// window that would reach past the area's edge is moved back inside it.
QVector<QRect> cascadeRects(const QRect& area, const QVector<QSize>& sizes, int step);
