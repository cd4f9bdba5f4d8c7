/*
 * Edits the organisation's two lists of development funds in two tables. fundTable fills a table
 * and hides each fund's id in its name cell, and fundPage adds the row buttons. On OK, commit
 * rebuilds both lists on a copy of the organisation with readFunds and hands the copy to the
 * document as one Funds change, so nothing reaches the document until both tables read cleanly and
 * the document agrees.
 */
#include "app/FundsDialog.h"

#include "engine/format.h"
#include "model/document.h"
#include "model/number.h"
#include "toolkit/Desktop.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QTableWidget* fundTable(const std::vector<model::DevelopmentFund>& funds, const char* name) {
    auto* t = new QTableWidget(int(funds.size()), 2);
    t->setObjectName(QLatin1String(name));
    t->setHorizontalHeaderLabels(
        {QStringLiteral("Наименование мероприятия"), QStringLiteral("Сумма, руб./год")});
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int r = 0; r < int(funds.size()); ++r) {
        auto* nameItem = new QTableWidgetItem(funds[size_t(r)].name);
        // The id rides on the name cell so that readFunds can find the fund this row came from and
        // keep its hidden fields; rows added later carry no id and read as 0.
        nameItem->setData(Qt::UserRole, funds[size_t(r)].id);
        t->setItem(r, 0, nameItem);
        t->setItem(r, 1, new QTableWidgetItem(format::plain(funds[size_t(r)].sum)));
    }
    return t;
}

// The tab of one table with its add and delete buttons.
QWidget* fundPage(QTableWidget* table) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(table);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Добавить"));
    auto* remove = new QPushButton(QStringLiteral("Удалить"));
    add->setObjectName(table->objectName() + QStringLiteral("Add"));
    remove->setObjectName(table->objectName() + QStringLiteral("Remove"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    QObject::connect(add, &QPushButton::clicked, table, [table] {
        table->insertRow(table->rowCount());
        // A new row gets only a sum cell; its name cell stays absent until typed into, and
        // readFunds reads a missing cell as empty text.
        table->setItem(table->rowCount() - 1, 1, new QTableWidgetItem(QStringLiteral("0.00")));
        table->setCurrentCell(table->rowCount() - 1, 0);
    });
    QObject::connect(remove, &QPushButton::clicked, table, [table] {
        // currentRow is -1 when no cell is current, and then nothing is removed.
        if (table->currentRow() >= 0)
            table->removeRow(table->currentRow());
    });
    return page;
}

// The rows of a table as funds, each keeping what the table does not show
// (its note and sources); an empty string, or why a row cannot be read.
QString readFunds(const QTableWidget* t, const QString& what,
                  std::vector<model::DevelopmentFund>& out) {
    // The old list is moved aside and the output rebuilt from the table, so deleted rows vanish
    // and the table's row order becomes the list's order.
    const std::vector<model::DevelopmentFund> before = std::move(out);
    out.clear();
    for (int r = 0; r < t->rowCount(); ++r) {
        const QTableWidgetItem* nameItem = t->item(r, 0);
        const QTableWidgetItem* sumItem = t->item(r, 1);
        const QString name = nameItem ? nameItem->text().trimmed() : QString();
        const QString sumText = sumItem ? sumItem->text().trimmed() : QString();
        // Wholly blank rows, such as one added and never filled in, are skipped rather than
        // refused.
        if (name.isEmpty() && sumText.isEmpty())
            continue;
        const std::optional<double> read =
            sumText.isEmpty() ? std::optional<double>(0) : model::readNumber(sumText);
        const double sum = read.value_or(0);
        // Only a non-empty sum text can fail to read, so sumItem exists here. Rows are reported
        // 1-based: table index 2 is reported as row 3.
        if (!read)
            return QStringLiteral("%1, строка %2: сумма «%3» не является числом.")
                .arg(what)
                .arg(r + 1)
                .arg(sumItem->text());
        if (name.isEmpty())
            return QStringLiteral("%1, строка %2: укажите наименование мероприятия.")
                .arg(what)
                .arg(r + 1);
        model::DevelopmentFund fund;
        fund.id = nameItem->data(Qt::UserRole).toInt();
        // An id of 0 never matches, so a new row starts from a default fund instead of taking an
        // old fund's note and sources.
        const auto kept = std::find_if(before.begin(), before.end(), [&](const auto& f) {
            return fund.id != 0 && f.id == fund.id;
        });
        if (kept != before.end())
            fund = *kept;
        // Example: a fund of 1000, with 600 from profit and 400 borrowed, edited to 1500 keeps its
        // note, but all four source amounts become 0; an unchanged sum keeps them.
        if (sum != fund.sum) // a new sum replaces its breakdown by sources
            fund.fromDepreciation = fund.targeted = fund.fromProfit = fund.borrowed = 0;
        fund.name = name;
        fund.sum = sum;
        out.push_back(fund);
    }
    return {};
}

} // namespace

FundsDialog::FundsDialog(model::Document& document, QWidget* parent)
    : QDialog(parent), document_(document) {
    setObjectName(QStringLiteral("FundsDialog"));
    setWindowTitle(QStringLiteral("Средства на развитие"));
    const model::Organisation& org = document.organisation();
    organisation_ = fundTable(org.organisationFunds, "OrganisationFunds");
    social_ = fundTable(org.socialFunds, "SocialFunds");

    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget;
    tabs->addTab(fundPage(organisation_), QStringLiteral("Развитие производства"));
    tabs->addTab(fundPage(social_), QStringLiteral("Социальное развитие"));
    layout->addWidget(tabs);
    // A non-empty refusal leaves the tables editable but disables OK, so the edits can never be
    // written.
    const QString why = document.refusal(model::Area::Funds);
    if (!why.isEmpty()) {
        auto* note = new QLabel(why);
        note->setObjectName(QStringLiteral("ReadOnlyNote"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("FundsOk"));
    box->button(QDialogButtonBox::Ok)->setEnabled(why.isEmpty());
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    layout->addWidget(box);
    // accept is called only after commit returns true, so a refusal never closes the dialog.
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (commit())
            accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(560, 360);
}

bool FundsDialog::commit() {
    // Works on a copy. The production table is read first and the social one only if it read
    // cleanly, so only the first problem is reported and the document stays as it was.
    model::Organisation edited = document_.organisation();
    QString why =
        readFunds(organisation_, QStringLiteral("Развитие производства"), edited.organisationFunds);
    if (why.isEmpty())
        why = readFunds(social_, QStringLiteral("Социальное развитие"), edited.socialFunds);
    if (why.isEmpty())
        why = document_.commit(edited, {model::Change::Funds});
    if (why.isEmpty())
        return true;
    desktop().message(this, QMessageBox::Warning, windowTitle(), why);
    return false;
}
