#include "app/splash.h"

#include "toolkit/Fonts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QResource>
#include <QScreen>
#include <QTimer>

#include <cstdint>
#include <cstring>

namespace {

// The banner's pixels, decoded from banner.jpg when the program was built
// (see zhilmer-pixels); a null pixmap if they are missing or damaged.
QPixmap banner() {
    const QResource pixels(QStringLiteral(":/pictures/banner.pixels"));
    std::uint32_t size[2] = {};
    if (pixels.compressionAlgorithm() != QResource::NoCompression ||
        pixels.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, pixels.data(), sizeof size);
    const uchar* bits = pixels.data() + sizeof size;
    const qint64 row = qint64(size[0]) * 4;
    if (pixels.size() != qint64(sizeof size) + row * size[1])
        return {};
    // The pixmap shows the resource's own bytes, which stay for as long as
    // the program runs; only rows that do not start on a 4-byte boundary, as
    // an image's must, are copied.
    QImage image(bits, static_cast<int>(size[0]), static_cast<int>(size[1]), qsizetype(row),
                 QImage::Format_RGB32);
    if (reinterpret_cast<quintptr>(bits) % 4 != 0)
        image = image.copy();
    return QPixmap::fromImage(image);
}

QPushButton* hiddenButton(QWidget* parent, const char* name, const QString& caption, int top) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(488, top, 75, 25);
    button->setAutoDefault(false);
    button->setDefault(false);
    button->hide();
    return button;
}

} // namespace

TSplashScreen::TSplashScreen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SplashScreen"));
    setFont(tahoma8());
    setFixedSize(577, 289);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(rect());

    // The banner is a little larger than the window: drawn from its top-left
    // corner at its natural size, the rest is cut off.
    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 577, 289);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(banner());

    ProgressBar1 = new QProgressBar(panel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 259, 185, 17);
    ProgressBar1->setRange(0, 10);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Button1 = hiddenButton(panel, "Button1", QStringLiteral("Запуск"), 204);
    Button2 = hiddenButton(panel, "Button2", QStringLiteral("Выход"), 235);
    connect(Button1, &QPushButton::clicked, this, &TSplashScreen::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSplashScreen::Button2Click);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TSplashScreen::Timer1Timer);
    Timer1->start();
}

void TSplashScreen::Timer1Timer() {
    // The bar repaints itself at once on every step; painted with the rest of
    // the window instead, a full bar that this step hides is never drawn.
    // The bar ignores a position beyond its range, so reading it back tells
    // whether it is full.
    ProgressBar1->setUpdatesEnabled(false);
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    ProgressBar1->setUpdatesEnabled(true);
    if (ProgressBar1->value() != ProgressBar1->maximum())
        return;
    Timer1->stop();
    Button1->show();
    Button2->show();
    ProgressBar1->hide();
}

void TSplashScreen::Button1Click() {
    done(Launch);
}

void TSplashScreen::Button2Click() {
    done(Quit);
}

void TSplashScreen::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
