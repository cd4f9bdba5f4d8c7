#pragma once

#include "model/document.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The file's pay scale: the base rate and each grade's coefficient, with the
// monthly rate each grade gives. "OK" writes them as one change, journalled,
// and recalculates every work; with nothing changed it writes nothing. The
// built-in sample, a read-only file and a role that may not change the
// scale show it and keep nothing.
class PayScaleDialog : public QDialog {
    Q_OBJECT
public:
    PayScaleDialog(QWidget* parent, model::Document& document);

    QLineEdit* baseRate;
    QTableWidget* grades; // grade, coefficient, monthly rate
    QPushButton* ok;

    void accept() override;

private:
    void showRates();
    bool take(model::PayScale& scale);

    model::Document& document_;
};

// Opens the pay scale dialog over `parent` and waits until it closes.
void editPayScale(QWidget* parent, model::Document& document);
