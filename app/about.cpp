/*
 * Builds the about window at fixed coordinates: a sunken white panel holding the product-name
 * picture and the maker's logo, three labels, and an OK button that accepts the dialog. The window
 * is centred on the primary screen when it is built. The labels are sized only when the window is
 * shown. Esc is swallowed, so only OK or the close box end a showing.
 */
#include "app/about.h"

#include "app/Jpeg.h"
#include "app/startup.h"
#include "toolkit/Fonts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

// Set by runStartup when the window is created and set back to null before the window is destroyed
// after the message loop.
TAboutBox* AboutBox = nullptr;

namespace {

// A picture scaled to fit its control with its proportions kept.
QLabel* picture(QWidget* parent, const char* name, const QRect& place, const QImage& image) {
    // A null image, for example one that failed to load, leaves the label empty. With
    // KeepAspectRatio, a 426x40 image in the 213x30 place becomes 213x20.
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!image.isNull())
        label->setPixmap(QPixmap::fromImage(
            image.scaled(place.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return label;
}

// Sized to its text when the window is shown (see showEvent).
QLabel* label(QWidget* parent, const char* name, const QString& text, QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    // A single fixed border whose title bar carries only the close box.
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("О программе ZHILMER™ v 2.1"));
    setFont(msSansSerif8());
    // Only the text colour is forced here; the panel's white comes from its own palette, which
    // autoFillBackground paints.
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);
    setFixedSize(539, 276);
    setModal(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 522, 63);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    // productName is decoded once and shared with the icon that setApplicationTitle gives the
    // program.
    ProgramIcon = picture(Panel1, "ProgramIcon", QRect(8, 17, 213, 30), productName());
    LogoIcon = picture(Panel1, "LogoIcon", QRect(315, 11, 200, 43),
                       loadJpeg(QStringLiteral(":/pictures/maker-logo.jpg")));

    Label1 = label(this, "Label1", QStringLiteral("ZHILMER™ v 2.1"), QPoint(16, 93));
    // The bold font is a copy of Label1's own font, so only Label1 turns bold.
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = label(this, "Label2", QStringLiteral("(релиз 2.1.0)"), QPoint(128, 93));
    Label3 = label(this, "Label3", QStringLiteral("Новое поколение расчетных программ ZHILMER"),
                   QPoint(16, 112));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(466, 244, 65, 20);
    // As the default button, OK is what Enter clicks, and OK accepts the dialog.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // rect() is the fixed 539x276 size, whose centre is (269, 137). Without a primary screen, the
    // window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    // Accepting and returning keeps QDialog from running its Esc handling, which would reject the
    // dialog.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Measuring the texts loads the window's fonts, which start-up need not pay
// for while the window stays hidden: the labels take their size here.
void TAboutBox::showEvent(QShowEvent* event) {
    for (QLabel* text : {Label1, Label2, Label3})
        text->adjustSize();
    QDialog::showEvent(event);
    // Focus is set after the base handler, so OK has the focus each time the window appears.
    OKButton->setFocus();
}
