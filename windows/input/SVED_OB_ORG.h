#pragma once

#include "model/document.h"

#include <QDate>
#include <QWidget>

#include <vector>

class ChildFrame;
class QDateEdit;
class QLabel;
class QLineEdit;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QTabWidget;

namespace organisationWindow {
struct Field;
struct Column;
} // namespace organisationWindow

// The particulars of the organisation for which tariffs are calculated:
// names, addresses and contacts, registration codes, the tax regime with its
// rates, and the self-regulating association it belongs to, as the document
// holds them. "OK" writes the fields to the document after checking them,
// "Отмена" drops the edits; the built-in sample keeps nothing.
class TSVED_OB_ORG_CHILD : public QWidget {
    Q_OBJECT
public:
    // Shows `document`; with none, the built-in sample.
    explicit TSVED_OB_ORG_CHILD(model::Document& document = model::sampleDocument(),
                                QWidget* parent = nullptr);
    ~TSVED_OB_ORG_CHILD() override;

    QTabWidget* PageControl1;
    QGroupBox* RadioGroup1;
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox4;
    QGroupBox* GroupBox5;
    QDateEdit* DateTimePicker1;
    QPushButton* Button1;
    QPushButton* Button2;

    // The selected choice of RadioGroup1, or -1 when none is.
    int itemIndex() const;

    void RadioGroup1Click();
    void Edit21KeyPress(QObject* sender, QChar& key);
    void Button1Click();
    void Button2Click();

private:
    struct Bound;

    template <size_t N>
    void layFields(QWidget* parent, const organisationWindow::Field (&fields)[N],
                   const organisationWindow::Column& column, int regime = -1);
    void load();
    // After a change of the document: shows it again when the particulars or
    // taxes changed (another user's change, say), and otherwise keeps what
    // the user has typed and not yet saved.
    void refill();
    bool take(model::Organisation& edited);
    QWidget* addTab(const char* name, const char* caption);
    void createOrganisationTab();
    void createCodesTab();
    void createAssociationTab();
    QGroupBox* addGroupBox(QWidget* parent, const char* name, const char* caption, const QRect& at);

    ChildFrame* frame_;
    QButtonGroup* regimes_;
    int labelCount_ = 0;
    std::vector<Bound> fields_;
    QLabel* regimeNote_;
    QLabel* readOnlyNote_;
    QDate dateShown_;
    bool loading_ = false;
    // What the fields were last filled from.
    model::Particulars shownParticulars_;
    model::Taxes shownTaxes_;

    model::Document& document_;
};
