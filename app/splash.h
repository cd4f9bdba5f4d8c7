#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// The start-up window: the product's banner and a short progress animation,
// then the choice between starting the program and quitting it.
class TSplashScreen : public QDialog {
    Q_OBJECT
public:
    // What the modal showing ends with.
    enum Outcome { Launch = 1, Quit = 2 };

    explicit TSplashScreen(QWidget* parent = nullptr);

    QLabel* Image1;
    QProgressBar* ProgressBar1;
    QPushButton* Button1;
    QPushButton* Button2;
    QTimer* Timer1;

    void Timer1Timer();
    void Button1Click();
    void Button2Click();

protected:
    // Neither button is the default or the cancel button: Enter and Esc do
    // nothing here.
    void keyPressEvent(QKeyEvent* event) override;
};
