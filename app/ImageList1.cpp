/*
 * Draws the Window menu's arrangement icons on demand. picture paints two or three small window
 * frames on a transparent 16 x 16 pixmap, and imageList1 wraps the pixmap in an icon; any other
 * index gives a null pixmap and so an empty icon.
 */
#include "app/ImageList1.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A small window: blue title bar over a white client area.
void drawWindow(QPainter& p, const QRect& r) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    // Shrunk by one pixel so that the outline of a w x h rectangle stays inside its w x h pixels.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 2, 2), QColor(10, 36, 106));
}

QPixmap picture(int index) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    switch (index) {
    case 15: // one above the other
        drawWindow(p, QRect(1, 1, 14, 7));
        drawWindow(p, QRect(1, 8, 14, 7));
        break;
    case 16: // side by side
        drawWindow(p, QRect(1, 1, 7, 14));
        drawWindow(p, QRect(8, 1, 7, 14));
        break;
    case 17: // cascade
        drawWindow(p, QRect(0, 0, 10, 9));
        drawWindow(p, QRect(3, 3, 10, 9));
        drawWindow(p, QRect(6, 6, 10, 10));
        break;
    default:
        return {};
    }
    return pixmap;
}

} // namespace

QIcon imageList1(int index) {
    const QPixmap pixmap = picture(index);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}
