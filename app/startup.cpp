#include "app/startup.h"

#include "app/Jpeg.h"
#include "app/MAIN.h"
#include "app/about.h"
#include "app/splash.h"
#include "toolkit/Fonts.h"
#include "toolkit/Language.h"

#include <QApplication>
#include <QLocale>
#include <QPixmap>

#include <clocale>
#include <memory>

void setDecimalSeparator() {
    // No national locale writes numbers with a point and no grouping, so the
    // C locale stands in for every number conversion.
    QLocale numbers = QLocale::c();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(numbers);
    std::setlocale(LC_NUMERIC, "C");
}

void setLanguageAndFont() {
    installRussianTranslation();
    QApplication::setFont(tahoma8());
}

// Decoded once: start-up shows it twice, as the mark and in the about window.
const QImage& productName() {
    static const QImage picture = loadJpeg(QStringLiteral(":/pictures/product-name.jpg"));
    return picture;
}

QImage productMark() {
    return productName().copy(0, 0, 28, 30);
}

void setApplicationTitle() {
    QApplication::setApplicationDisplayName(QStringLiteral("ZHILMER™ v 2.1"));
    QApplication::setWindowIcon(QPixmap::fromImage(productMark()));
}

int runStartup(const StartupObserver& observe) {
    auto report = [&](StartupStep step) {
        if (observe)
            observe(step);
    };
    setDecimalSeparator();
    report(StartupStep::DecimalSeparator);
    setLanguageAndFont();

    auto splash = std::make_unique<TSplashScreen>();
    report(StartupStep::SplashCreated);
    if (splash->exec() == TSplashScreen::Quit)
        return 0;
    report(StartupStep::SplashClosed);

    setApplicationTitle();
    report(StartupStep::Title);

    auto mainForm = std::make_unique<TMainForm>();
    report(StartupStep::MainFormCreated);
    // A database named on the command line (as the desktop entry passes a
    // file opened with the program) opens at once.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1 && !arguments.at(1).startsWith(QLatin1Char('-')))
        mainForm->openDatabase(arguments.at(1));
    auto aboutBox = std::make_unique<TAboutBox>();
    AboutBox = aboutBox.get();
    report(StartupStep::AboutBoxCreated);
    splash->hide();
    splash.reset();
    report(StartupStep::SplashDestroyed);

    report(StartupStep::MessageLoop);
    QApplication::exec();

    AboutBox = nullptr;
    aboutBox.reset();
    mainForm.reset();
    report(StartupStep::Finished);
    return 0;
}
