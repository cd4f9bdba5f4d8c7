#pragma once

#include <QImage>

#include <functional>

// The steps of the start-up sequence, in their order. Each is reported to the
// observer (if any) once it is done.
enum class StartupStep {
    DecimalSeparator, // the process-wide decimal separator is "."
    SplashCreated,    // the splash window exists, not yet shown
    SplashClosed,     // the modal showing ended with "Запуск"
    Title,            // the application title is set
    MainFormCreated,  // MainForm exists and is on screen, maximized
    AboutBoxCreated,  // AboutBox exists, hidden
    SplashDestroyed,  // the splash window is gone
    MessageLoop,      // the message loop is about to run
    Finished,         // the message loop ended, the windows are destroyed
};
using StartupObserver = std::function<void(StartupStep)>;

// Makes every number conversion write and read a point as the decimal
// separator, whatever the user's regional settings: Qt's default locale and
// the C library's numeric locale alike.
void setDecimalSeparator();

// Speaks Russian in the toolkit's own dialogs and draws the frame, its menus
// and its dialogs in the font the windows were drawn for.
void setLanguageAndFont();

// The product's name as a picture, with the house at its left.
const QImage& productName();

// The house at the left of the product's name: it stands for the program on
// the taskbar, in the child windows' title bars and in the desktop's menus.
QImage productMark();

// Gives the application its title and its icon.
void setApplicationTitle();

// Runs the program from an existing QApplication to its end: the splash
// window, the main window and the about window, then the message loop until
// the main window closes. Returns the program's exit code, 0 also when the
// user chose "Выход" on the splash window.
int runStartup(const StartupObserver& observe = {});
