#pragma once

#include "model/newperiod.h"

#include <QDialog>
#include <QString>

#include <functional>

class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;
struct JournalEntry;

// "Файл" › "Новый период...": the period now and the next one, the price
// indices of materials, fuel, tools and protective clothing (the file's own
// deflators to start with) and the wage indexation. "Создать..." takes them
// when every field reads; the session then writes the next period's file.
class NewPeriodDialog : public QDialog {
    Q_OBJECT
public:
    NewPeriodDialog(const model::Organisation& organisation, QWidget* parent = nullptr);

    QLabel* currentPeriod;
    QLabel* nextPeriod;
    QLineEdit* materials;
    QLineEdit* fuel;
    QLineEdit* tools;
    QLineEdit* protection;
    QLineEdit* wageIndexation;
    QPushButton* create;

    // What the fields say, once accepted.
    const model::PeriodMove& move() const { return move_; }

    void accept() override;

private:
    bool take();

    model::PeriodMove move_;
};

// The name proposed for the next period's file: the current file's name with
// its period's years ("2012-2013", or "2012" for a calendar year) replaced by
// the next one's, or with those added when it has none.
QString nextPeriodFileName(const QString& currentFile, const model::Period& current,
                           const model::Period& next);

// Moves the organisation `copy` holds on to the next period and writes it
// there, every changed part journalled through `journal` (which dates a
// text), naming `source`, the file it came from; returns it as written.
// Throws StoreError.
model::Organisation writeNextPeriod(Database& copy, const model::PeriodMove& move,
                                    const QString& source,
                                    const std::function<JournalEntry(const QString&)>& journal);

// The whole command: the dialog, then the file.
void newPeriod(Session& session, QWidget* parent);
