#pragma once

#include "engine/check.h"
#include "model/document.h"

#include <QWidget>

#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// "Проверка данных": what looks wrong in the inputs, each row naming the
// building, the work and the line; a double click asks to open the window
// that shows the row's place. Follows every change of the document.
class TfrmCheck : public QWidget {
    Q_OBJECT
public:
    // Checks `document`; with none, the built-in sample.
    explicit TfrmCheck(model::Document& document = model::sampleDocument(),
                       QWidget* parent = nullptr);

    // What the list shows, in its order.
    const std::vector<engine::Finding>& findings() const { return findings_; }

signals:
    // A row was double-clicked: show where `finding` points.
    void openRequested(const engine::Finding& finding);

private:
    void refresh();
    void rowActivated(QTreeWidgetItem* item);

    QLabel* Label1;
    QTreeWidget* ListView1;

    model::Document& document_;
    std::vector<engine::Finding> findings_;
};
