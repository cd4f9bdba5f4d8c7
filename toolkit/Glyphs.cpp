/*
 * Draws the toolbar pictures by hand with QPainter, each on a 24 x 24 transparent, antialiased
 * pixmap, and caches one QIcon per Glyph. glyph looks the role up in a function-local hash and
 * draws it only on first request; sheets, plus signs and the arrow circle are shared between
 * roles. A post routine empties the cache at shutdown.
 */
#include "toolkit/Glyphs.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Callers pass rects on half pixels (4.5, 2.5) so the 1-pixel outline lands on whole pixels
// instead of smearing over two.
void drawSheet(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(fill);
    p.drawRect(r);
}

void drawPlus(QPainter& p, QPointF centre, const QColor& colour) {
    // Flat caps keep each 3-pixel arm exactly 10 pixels long.
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(centre + QPointF(-5, 0), centre + QPointF(5, 0));
    p.drawLine(centre + QPointF(0, -5), centre + QPointF(0, 5));
}

void drawArrowCircle(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 2.5));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: the arc starts at 40° and runs 280°, leaving an 80°
    // gap on the right where the arrowhead sits.
    p.drawArc(QRectF(4, 4, 16, 16), 40 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(20, 3);
    head.lineTo(21, 11);
    head.lineTo(13, 9);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

void paint(QPainter& p, Glyph role) {
    switch (role) {
    case Glyph::Add:
        drawSheet(p, QRectF(4.5, 2.5, 13, 17), Qt::white);
        drawPlus(p, QPointF(17, 17), QColor(0, 140, 40));
        break;
    case Glyph::AddObject: {
        QPainterPath house;
        house.moveTo(3, 12);
        house.lineTo(11, 4);
        house.lineTo(19, 12);
        p.setPen(QPen(QColor(150, 50, 30), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(house);
        drawSheet(p, QRectF(5.5, 11.5, 11, 9), QColor(240, 220, 170));
        drawPlus(p, QPointF(18, 18), QColor(0, 140, 40));
        break;
    }
    case Glyph::Change:
        drawSheet(p, QRectF(3.5, 2.5, 13, 17), Qt::white);
        p.setPen(QPen(QColor(200, 140, 20), 4, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(20, 6), QPointF(9, 17));
        p.setPen(QPen(QColor(60, 60, 60), 2));
        p.drawLine(QPointF(9, 17), QPointF(7, 20));
        break;
    case Glyph::Delete:
        p.setPen(QPen(QColor(200, 30, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Glyph::Copy:
        drawSheet(p, QRectF(3.5, 3.5, 11, 14), QColor(235, 235, 235));
        drawSheet(p, QRectF(9.5, 7.5, 11, 14), Qt::white);
        break;
    case Glyph::Refresh:
        drawArrowCircle(p, QColor(20, 110, 200));
        break;
    case Glyph::Recalculate:
        drawSheet(p, QRectF(4.5, 2.5, 15, 19), QColor(230, 240, 230));
        p.setPen(QPen(QColor(40, 40, 40), 1));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(7 + col * 4, 9 + row * 4, 2, 2));
        p.fillRect(QRectF(7, 4, 10, 3), QColor(60, 120, 60));
        break;
    case Glyph::Report:
        drawSheet(p, QRectF(4.5, 2.5, 15, 19), Qt::white);
        p.fillRect(QRectF(4.5, 2.5, 15, 4), QColor(30, 120, 60));
        p.setPen(QPen(QColor(120, 120, 120), 1));
        for (int y = 10; y <= 18; y += 4)
            p.drawLine(QPointF(7, y), QPointF(17, y));
        break;
    }
}

QPixmap draw(Glyph role) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter, role);
    painter.end();
    return pixmap;
}

} // namespace

// A window has dozens of tool buttons but only a few pictures among them:
// each picture is drawn once and shared, until the application goes.
QIcon glyph(Glyph role) {
    static QHash<Glyph, QIcon> drawn;
    // Clearing at shutdown frees the pixmaps while the application still exists, not when statics
    // are destroyed after it.
    if (drawn.isEmpty())
        qAddPostRoutine([] { drawn.clear(); });
    auto known = drawn.constFind(role);
    // insert returns an iterator to the new icon, so both paths end at the same return.
    if (known == drawn.cend())
        known = drawn.insert(role, QIcon(draw(role)));
    return *known;
}
