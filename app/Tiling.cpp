#include "app/Tiling.h"

#include <cmath>

namespace {

// Splits `length` into `parts` spans that add up to it exactly.
int spanStart(int length, int parts, int index) {
    return int(qint64(length) * index / parts);
}

} // namespace

QVector<QRect> tileRects(const QRect& area, int count, Tiling tiling) {
    QVector<QRect> rects;
    if (count <= 0 || area.isEmpty())
        return rects;
    // Lanes run across the tiling direction: columns of windows stacked one
    // above the other, or rows of windows side by side.
    const int lanes = count <= 3 ? 1 : int(std::sqrt(double(count)));
    const bool columns = tiling == Tiling::OneAboveOther;
    const int across = columns ? area.width() : area.height();
    const int along = columns ? area.height() : area.width();
    int placed = 0;
    for (int lane = 0; lane < lanes; ++lane) {
        // The first lanes take count / lanes windows, the last ones one more.
        const int inLane = count / lanes + (lane >= lanes - count % lanes ? 1 : 0);
        const int a0 = spanStart(across, lanes, lane), a1 = spanStart(across, lanes, lane + 1);
        for (int i = 0; i < inLane; ++i, ++placed) {
            const int b0 = spanStart(along, inLane, i), b1 = spanStart(along, inLane, i + 1);
            rects.append(columns ? QRect(area.x() + a0, area.y() + b0, a1 - a0, b1 - b0)
                                 : QRect(area.x() + b0, area.y() + a0, b1 - b0, a1 - a0));
        }
    }
    return rects;
}

QRect placeInside(const QRect& window, const QRect& area) {
    QRect placed = window;
    placed.moveRight(qMin(placed.right(), area.right()));
    placed.moveBottom(qMin(placed.bottom(), area.bottom()));
    placed.moveLeft(qMax(placed.left(), area.left()));
    placed.moveTop(qMax(placed.top(), area.top()));
    return placed;
}

QVector<QRect> cascadeRects(const QRect& area, const QVector<QSize>& sizes, int step) {
    QVector<QRect> rects;
    for (int i = 0; i < sizes.size(); ++i)
        rects.append(placeInside(QRect(area.topLeft() + QPoint(i, i) * step, sizes.at(i)), area));
    return rects;
}
