#pragma once

#include "model/document.h"

#include <QWidget>

#include <array>

class ChildFrame;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The calculation parameters: the start of the annual period, the planned
// profitability, how management expenses enter the tariffs, the minimum wage
// and the price deflators of five resource groups, as the document holds them. "OK" asks
// whether to change the parameters: "Yes" writes them and recalculates every
// work, "No" writes nothing; the built-in sample keeps nothing.
class TForm_SVED_O_RAS : public QWidget {
    Q_OBJECT
public:
    // Shows `document`; with none, the built-in sample.
    explicit TForm_SVED_O_RAS(model::Document& document = model::sampleDocument(),
                              QWidget* parent = nullptr);

    QDateEdit* DateTimePicker1;
    QLineEdit* Edit1;
    QComboBox* ComboBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QGroupBox* GroupBox1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7; // the minimum wage

    void FormActivate();
    void Edit1KeyPress(QObject* sender, QChar& key);
    void Button1Click();
    void Button2Click();

private:
    void load();
    // After a change of the document: shows it again when the parameters
    // changed (another user's change, say), and otherwise keeps what the
    // user has typed and not yet saved.
    void refill();
    bool take(model::Parameters& edited);
    bool apply();

    ChildFrame* frame_;
    bool listFilled_ = false;
    std::array<QLineEdit*, 5> deflatorFields_;
    QLabel* readOnlyNote_;
    model::Parameters shown_; // what the fields were last filled from

    model::Document& document_;
};
