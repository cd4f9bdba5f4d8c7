/*
 * Shows the findings that engine::checkData reports for the document's organisation and its
 * computed results, one row per finding with its building, work, line and text. The constructor
 * lays out a wrapping label over a flat four-column list, then refresh reruns the check and
 * rebuilds the rows on every Document::changed. Each row stores its index into findings_, so a
 * double click maps back to its finding and is passed on as openRequested.
 */
#include "windows/calc/check.h"

#include "engine/results.h"
#include "toolkit/Fonts.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmCheck::TfrmCheck(model::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("frmCheck"));
    setFont(tahoma8());
    resize(760, 320);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setAlternatingRowColors(true);
    ListView1->setHeaderLabels({QStringLiteral("Дом"), QStringLiteral("Работа"),
                                QStringLiteral("Строка"), QStringLiteral("Замечание")});
    ListView1->header()->setStretchLastSection(true);
    layout->addWidget(ListView1);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { rowActivated(item); });
    connect(&document_, &model::Document::changed, this, [this] { refresh(); });
    refresh();
}

void TfrmCheck::refresh() {
    // findings_ is replaced before the list is cleared and refilled; the indices the rows store
    // stay valid only because both are rebuilt together here.
    findings_ = engine::checkData(document_.organisation(), engine::results(document_));
    ListView1->clear();
    for (size_t i = 0; i < findings_.size(); ++i) {
        const engine::Finding& f = findings_[i];
        QString building = f.building;
        // Findings on the calculation parameters or on management have no building, so a fixed
        // place name fills the first column instead.
        if (f.place == engine::Finding::Parameters)
            building = QStringLiteral("Параметры расчета");
        else if (f.place == engine::Finding::Management)
            building = QStringLiteral("Управление");
        auto* item = new QTreeWidgetItem(ListView1, {building, f.work, f.line, f.text});
        // Rows are created in findings_ order and keep their position under Qt::UserRole for
        // rowActivated to read back.
        item->setData(0, Qt::UserRole, int(i));
        item->setToolTip(3, f.text);
    }
    // Only the first three columns are fitted; the last one stretches and also carries the full
    // text as a tool tip.
    for (int c = 0; c < 3; ++c)
        ListView1->resizeColumnToContents(c);
    Label1->setText(findings_.empty()
                        ? QStringLiteral("Замечаний нет.")
                        : QStringLiteral("Замечаний: %1. Это предупреждения: решение за вами. "
                                         "Двойной щелчок по строке открывает окно, где она "
                                         "исправляется.")
                              .arg(findings_.size()));
}

void TfrmCheck::rowActivated(QTreeWidgetItem* item) {
    const int index = item->data(0, Qt::UserRole).toInt();
    // An index outside findings_ emits nothing.
    if (index >= 0 && size_t(index) < findings_.size())
        emit openRequested(findings_[size_t(index)]);
}
