#pragma once

#include "engine/comparison.h"
#include "model/document.h"

#include <QWidget>

class QLabel;
class QPushButton;
class StringGrid;

// "Сравнение периодов": the document beside an organisation read from another
// file, the one whose period starts earlier being the period then. Per
// building a total row and a row per work: the tariffs then and now per m² a
// month, the change in roubles and per cent, the cost items that moved it
// most and a note on works of one period only. Read-only; follows every
// change of the document.
class TfrmComparison : public QWidget {
    Q_OBJECT
public:
    // `otherFile` is the other organisation's file as the user should see it.
    TfrmComparison(model::Document& document, model::Organisation other, const QString& otherFile,
                   QWidget* parent = nullptr);

    const engine::Comparison& comparison() const { return comparison_; }
    // True when the document is the period then (the other file is later).
    bool documentIsThen() const;

    QLabel* Label1;
    StringGrid* StringGrid1;
    QPushButton* BitBtn1; // "Отчет..."

signals:
    // The user asks for the comparison as a workbook, a PDF or on paper.
    void reportRequested();

private:
    void refresh();

    model::Document& document_;
    model::Organisation other_;
    engine::OrganisationResult otherResult_;
    QString otherFile_;
    engine::Comparison comparison_;
};
