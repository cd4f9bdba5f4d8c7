/*
 * Tests the program's start sequence, the splash and about windows, the decimal separator setup
 * and the JPEG decoder. runStartup reports each StartupStep to a callback, which the tests use to
 * record the order of the steps and what the globals and windows looked like at each one. A
 * SplashDriver is made before each runStartup call: it polls the splash during the splash's modal
 * loop and presses a named button once the buttons show. Tests that reach the message loop close
 * MainForm from a queued single shot so that runStartup returns. Afterwards MainForm and AboutBox
 * are expected to be null again.
 */
#include "app/Jpeg.h"
#include "app/MAIN.h"
#include "app/about.h"
#include "app/splash.h"
#include "app/startup.h"

#include <QLabel>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <clocale>
#include <cstdio>

namespace {

// Returns the first top-level TSplashScreen, or null when none is left; tests use the null to tell
// that the splash was destroyed.
TSplashScreen* findSplash() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<TSplashScreen*>(w))
            return splash;
    return nullptr;
}

// What the splash window showed on one look.
struct SplashLook {
    // The progress bar's value at the time of the look.
    int position;
    bool bar;
    // True only when Button1 and Button2 are both visible.
    bool buttons;
    // The defaulted equality compares all three fields, which lets the driver drop repeated looks.
    bool operator==(const SplashLook&) const = default;
};

// Watches the splash window while its modal loop runs and presses
// `button` once the buttons are there.
class SplashDriver : public QObject {
public:
    // Only the pointer is kept, so the name must outlive the driver; string literals do. A
    // zero-interval timer fires on every pass of the event loop, including the splash's own modal
    // loop.
    explicit SplashDriver(const char* button) : button_(button) {
        connect(&poll_, &QTimer::timeout, this, &SplashDriver::look);
        poll_.start(0);
    }
    QList<SplashLook> looks;
    bool modal = false;

private:
    void look() {
        TSplashScreen* splash = findSplash();
        if (!splash || !splash->isVisible())
            return;
        // Overwritten on each visible look, so it holds the last visible look's answer.
        modal = QApplication::activeModalWidget() == splash;
        const SplashLook now{splash->ProgressBar1->value(), splash->ProgressBar1->isVisible(),
                             splash->Button1->isVisible() && splash->Button2->isVisible()};
        // Only changes are kept: polls that see positions 3, 3, 4 give two looks.
        if (looks.isEmpty() || !(looks.last() == now))
            looks.append(now);
        if (now.buttons) {
            // Polling stops before the click, so the button is pressed only once.
            poll_.stop();
            QTest::mouseClick(splash->findChild<QPushButton*>(QLatin1String(button_)),
                              Qt::LeftButton);
        }
    }
    const char* button_;
    QTimer poll_;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void launchRunsTheStepsInOrder();
    void quitEndsBeforeTheMainWindow();
    void splashWindow();
    void splashBannerIsTheDecodedPicture();
    void splashIgnoresEnterAndEsc();
    void decimalSeparatorIsAPoint();
    void aboutBox();
    void pictures_data();
    void pictures();
};

// Button1 lets the start go on; at selected steps the callback snapshots the state so the test can
// check what existed at that moment.
void TestStartup::launchRunsTheStepsInOrder() {
    SplashDriver driver("Button1");
    QList<StartupStep> steps;
    QStringList seen;
    const int code = runStartup([&](StartupStep step) {
        steps.append(step);
        switch (step) {
        case StartupStep::SplashCreated:
            // At SplashCreated the splash exists but is not shown yet, and no main window exists.
            seen << QStringLiteral("splash hidden:%1 main:%2")
                        .arg(!findSplash()->isVisible())
                        .arg(MainForm == nullptr ? "none" : "made");
            break;
        case StartupStep::Title:
            seen << QApplication::applicationDisplayName();
            break;
        case StartupStep::MainFormCreated:
            seen << QStringLiteral("main visible:%1 maximized:%2 title:%3 children:%4 about:%5")
                        .arg(MainForm->isVisible())
                        .arg(MainForm->isMaximized())
                        .arg(MainForm->windowTitle())
                        .arg(MainForm->mdiArea()->subWindowList().size())
                        .arg(AboutBox == nullptr ? "none" : "made");
            break;
        case StartupStep::AboutBoxCreated:
            seen << QStringLiteral("about hidden:%1 splash:%2")
                        .arg(!AboutBox->isVisible())
                        .arg(findSplash() ? "alive" : "gone");
            break;
        case StartupStep::SplashDestroyed:
            seen << QStringLiteral("splash:%1").arg(findSplash() ? "alive" : "gone");
            break;
        case StartupStep::MessageLoop:
            // The close is queued so it runs inside the message loop; without it the loop would
            // not end and the test would hang.
            QTimer::singleShot(0, MainForm, [] { MainForm->close(); });
            break;
        default:
            break;
        }
    });
    QCOMPARE(code, 0);
    const QList<StartupStep> order{StartupStep::DecimalSeparator, StartupStep::SplashCreated,
                                   StartupStep::SplashClosed,     StartupStep::Title,
                                   StartupStep::MainFormCreated,  StartupStep::AboutBoxCreated,
                                   StartupStep::SplashDestroyed,  StartupStep::MessageLoop,
                                   StartupStep::Finished};
    QCOMPARE(steps, order);
    QCOMPARE(seen, QStringList({
                       "splash hidden:1 main:none",
                       "ZHILMER™ v 2.1",
                       "main visible:1 maximized:1 title:ZHILMER™ v 2.1 children:0 about:none",
                       "about hidden:1 splash:alive",
                       "splash:gone",
                   }));
    // The splash was the active modal widget on the driver's last visible look.
    QVERIFY(driver.modal);
    QCOMPARE(MainForm, nullptr);
    QCOMPARE(AboutBox, nullptr);
}

void TestStartup::quitEndsBeforeTheMainWindow() {
    // Button2 ends the start right after SplashCreated, with exit code 0 and no main window.
    SplashDriver driver("Button2");
    QList<StartupStep> steps;
    bool mainFormSeen = false;
    const int code = runStartup([&](StartupStep step) {
        steps.append(step);
        mainFormSeen |= MainForm != nullptr;
    });
    QCOMPARE(code, 0);
    QCOMPARE(steps,
             QList<StartupStep>({StartupStep::DecimalSeparator, StartupStep::SplashCreated}));
    QVERIFY(!mainFormSeen);
    QCOMPARE(MainForm, nullptr);
    QCOMPARE(AboutBox, nullptr);
    // QTRY retries while processing events, since the splash may go away only after further event
    // processing.
    QTRY_COMPARE(findSplash(), nullptr);
}

// The bar fills in ten ticks; only then do the buttons appear, and the bar
// goes away.
void TestStartup::splashWindow() {
    SplashDriver driver("Button1");
    runStartup([](StartupStep step) {
        if (step == StartupStep::MessageLoop)
            QTimer::singleShot(0, MainForm, [] { MainForm->close(); });
    });
    // There must be at least one look with the bar and a final look with the buttons.
    QVERIFY(driver.looks.size() >= 2);
    QCOMPARE(driver.looks.last(), (SplashLook{10, false, true}));
    // Every look before the last shows the bar and no buttons, with positions strictly rising
    // below 10; for example, the positions 1, 4, 10 pass.
    for (int i = 0; i + 1 < driver.looks.size(); ++i) {
        QVERIFY(driver.looks[i].bar);
        QVERIFY(!driver.looks[i].buttons);
        QVERIFY(driver.looks[i].position < 10);
        if (i > 0)
            QVERIFY(driver.looks[i].position > driver.looks[i - 1].position);
    }

    // A fresh splash, not run through startup, is checked for layout; its timer is already active
    // once it is constructed.
    TSplashScreen splash;
    QCOMPARE(splash.size(), QSize(577, 289));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(splash.frameGeometry().center(),
             QGuiApplication::primaryScreen()->geometry().center());
    QCOMPARE(splash.Image1->geometry(), QRect(0, 0, 577, 289));
    // The picture is 1 by 3 pixels larger than the 577 by 289 label that clips it.
    QCOMPARE(splash.Image1->pixmap().size(), QSize(578, 292)); // natural size, clipped
    QCOMPARE(splash.ProgressBar1->geometry(), QRect(16, 259, 185, 17));
    QCOMPARE(splash.Button1->geometry(), QRect(488, 204, 75, 25));
    QCOMPARE(splash.Button2->geometry(), QRect(488, 235, 75, 25));
    QCOMPARE(splash.Button1->text(), QStringLiteral("Запуск"));
    QCOMPARE(splash.Button2->text(), QStringLiteral("Выход"));
    QCOMPARE(splash.Timer1->interval(), 1);
    QVERIFY(splash.Timer1->isActive());
}

// The banner's pixels come decoded with the program: they are those of
// banner.jpg, every one.
void TestStartup::splashBannerIsTheDecodedPicture() {
    TSplashScreen splash;
    // Both images are converted to RGB32 so that the comparison judges pixels, not formats.
    const QImage shown = splash.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage decoded =
        loadJpeg(QStringLiteral(":/pictures/banner.jpg")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!decoded.isNull());
    QCOMPARE(shown, decoded);
}

void TestStartup::splashIgnoresEnterAndEsc() {
    TSplashScreen splash;
    splash.show();
    // Waits for the window to be exposed so that the key clicks reach it.
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(&splash, key);
    QVERIFY(splash.isVisible());
    // The keys are pressed both before and after the buttons appear; neither round may close the
    // splash.
    QTRY_VERIFY(splash.Button1->isVisible());
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(&splash, key);
    QVERIFY(splash.isVisible());
    // A result of 0 means the dialog never finished.
    QCOMPARE(splash.result(), 0);
    QVERIFY(!splash.Button1->isDefault() && !splash.Button2->isDefault());
}

// As on a system whose regional settings write a decimal comma.
void TestStartup::decimalSeparatorIsAPoint() {
    // The Russian locale writes a decimal comma; the next line confirms that before
    // setDecimalSeparator runs.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QCOMPARE(QLocale().toString(1.5), QStringLiteral("1,5"));
    // The ru_RU C locale may not be installed; the test then goes on under the current C locale.
    const bool russianC = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
    setDecimalSeparator();
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral("."));
    QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1234.50"));
    bool ok = false;
    QCOMPARE(QLocale().toDouble(QStringLiteral("940287.21"), &ok), 940287.21);
    QVERIFY(ok);
    char text[32];
    // The snprintf check covers the C library's formatting, apart from QLocale.
    std::snprintf(text, sizeof text, "%.2f", 5.0);
    QCOMPARE(QByteArray(text), QByteArray("5.00"));
    if (!russianC)
        qInfo("no ru_RU C locale here; the C library part ran from the C locale");
}

// Shown modally as often as asked, the same window each time; OK and the
// close box end the showing, Esc does not.
void TestStartup::aboutBox() {
    TMainForm mainForm;
    TAboutBox about;
    // The global is pointed at this dialog so that the menu item shows it; it is reset before the
    // dialog goes out of scope.
    AboutBox = &about;
    QVERIFY(!about.isVisible());
    QCOMPARE(about.windowTitle(), QStringLiteral("О программе ZHILMER™ v 2.1"));
    QCOMPARE(about.size(), QSize(539, 276));
    QCOMPARE(about.Panel1->geometry(), QRect(8, 8, 522, 63));
    // The 216 by 30 picture is scaled by 213/216, which gives 30 times 0.986, about 29.6, kept as
    // 29.
    QCOMPARE(about.ProgramIcon->pixmap().size(), QSize(213, 29)); // 216 x 30 kept in proportion
    QCOMPARE(about.LogoIcon->pixmap().size(), QSize(200, 43));
    QCOMPARE(
        about.Label1->text() + about.Label2->text() + about.Label3->text(),
        QStringLiteral("ZHILMER™ v 2.1(релиз 2.1.0)Новое поколение расчетных программ ZHILMER"));
    QVERIFY(about.Label1->font().bold());
    QVERIFY(about.OKButton->isDefault());

    // What each showing looked like, and whether Esc left it open.
    QStringList seen;
    // Queues checks that run inside the modal loop which trigger starts; way is captured by value
    // because the lambda runs after answer returns.
    auto answer = [&](const QString& way) {
        QTimer::singleShot(0, [&, way] {
            QString look = QStringLiteral("%1 visible:%2 modal:%3 focus:%4")
                               .arg(way)
                               .arg(about.isVisible())
                               .arg(QApplication::activeModalWidget() == &about)
                               .arg(about.focusWidget() == about.OKButton);
            // Esc is pressed first, while the dialog is open, to show that it does not close it.
            QTest::keyClick(&about, Qt::Key_Escape);
            look += QStringLiteral(" after Esc:%1").arg(about.isVisible());
            seen << look;
            if (way == QLatin1String("enter"))
                QTest::keyClick(about.OKButton, Qt::Key_Return);
            // When Enter has already hidden the dialog, this close has no effect.
            about.close(); // the close box; does nothing if Enter closed it
        });
    };
    QAction* item = mainForm.findChild<QAction*>(QStringLiteral("HelpAboutItem"));
    answer(QStringLiteral("enter"));
    item->trigger();
    QVERIFY(!about.isVisible());
    // OK (Enter) leaves the result Accepted.
    QCOMPARE(about.result(), int(QDialog::Accepted));
    answer(QStringLiteral("close box"));
    item->trigger();
    QVERIFY(!about.isVisible());
    QCOMPARE(seen, QStringList({"enter visible:1 modal:1 focus:1 after Esc:1",
                                "close box visible:1 modal:1 focus:1 after Esc:1"}));
    AboutBox = nullptr;
}

void TestStartup::pictures_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("banner") << ":/pictures/banner.jpg" << QSize(578, 292);
    QTest::newRow("product name") << ":/pictures/product-name.jpg" << QSize(216, 30);
    QTest::newRow("maker's logo") << ":/pictures/maker-logo.jpg" << QSize(200, 43);
}

// Our decoding agrees with Qt's own JPEG reader; damaged data gives no
// picture instead of ending the program.
void TestStartup::pictures() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage ours = loadJpeg(path);
    QCOMPARE(ours.size(), size);
    const QImage reference = QImage(path, "JPEG").convertToFormat(QImage::Format_RGB888);
    if (reference.isNull())
        QSKIP("no JPEG reader in this Qt");
    // The largest difference in any channel over every pixel; up to 2 is allowed for rounding
    // differences between decoders.
    int worst = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QColor a = ours.pixelColor(x, y), b = reference.pixelColor(x, y);
            worst = std::max({worst, qAbs(a.red() - b.red()), qAbs(a.green() - b.green()),
                              qAbs(a.blue() - b.blue())});
        }
    QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A 20-byte head of the file, 500 'x' bytes and empty input must each give a null image.
    QVERIFY(decodeJpeg(bytes.left(20)).isNull());
    QVERIFY(decodeJpeg(QByteArray(500, 'x')).isNull());
    QVERIFY(decodeJpeg(QByteArray()).isNull());
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
