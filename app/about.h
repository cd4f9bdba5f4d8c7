#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The about window: created hidden at start-up and shown modally as often as
// the user asks; it keeps no state between showings.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* LogoIcon;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QPushButton* OKButton;

protected:
    // There is no cancel button, so Esc leaves the window open; the close box
    // still closes it.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The single about window, created by the start-up sequence.
extern TAboutBox* AboutBox;
