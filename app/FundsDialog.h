#pragma once

#include <QDialog>

class QLabel;
class QTableWidget;

namespace model {
class Document;
}

// The development funds of the organisation (production development and
// social development): a table of measures with their yearly sums each.
// "OK" writes both tables through the document in one change; a refusal is
// shown and the dialog stays open with the edits. Where the document refuses
// edits of the funds (a read-only file, a role that may not change them),
// "OK" is disabled and a note under the tables says why.
class FundsDialog : public QDialog {
    Q_OBJECT
public:
    explicit FundsDialog(model::Document& document, QWidget* parent = nullptr);

    QTableWidget* organisationFunds() const { return organisation_; }
    QTableWidget* socialFunds() const { return social_; }

    // Writes the tables; true when written (the dialog is then accepted).
    bool commit();

private:
    model::Document& document_;
    QTableWidget* organisation_;
    QTableWidget* social_;
};
