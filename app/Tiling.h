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
