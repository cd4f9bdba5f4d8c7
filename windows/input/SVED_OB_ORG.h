#pragma once

#include "model/document.h"

#include <QWidget>

class ChildFrame;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QTabWidget;

// The particulars of the organisation for which tariffs are calculated:
// names, addresses and contacts, registration codes, the tax regime with its
// rates, and the self-regulating association it belongs to. Every field
// starts at its sample value; nothing is kept when the window closes.
class TSVED_OB_ORG_CHILD : public QWidget {
    Q_OBJECT
public:
    // Shows `document`; with none, the built-in sample.
    explicit TSVED_OB_ORG_CHILD(model::Document& document = model::sampleDocument(),
                                QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QGroupBox* RadioGroup1;
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox4;
    QGroupBox* GroupBox5;
    QPushButton* Button1;
    QPushButton* Button2;

    // The selected choice of RadioGroup1, or -1 when none is.
    int itemIndex() const;

    void RadioGroup1Click();
    void Edit21KeyPress(QObject* sender, QChar& key);
    void Button1Click();
    void Button2Click();

private:
    QWidget* addTab(const char* name, const char* caption);
    void createOrganisationTab();
    void createCodesTab();
    void createAssociationTab();
    QGroupBox* addGroupBox(QWidget* parent, const char* name, const char* caption, const QRect& at);

    ChildFrame* frame_;
    QButtonGroup* regimes_;
    int labelCount_ = 0;

    model::Document& document_;
};
