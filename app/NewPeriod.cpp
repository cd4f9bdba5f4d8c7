/*
 * Implements the new-period command. newPeriod checks that the session has a database file it may
 * copy, with a period start, then runs NewPeriodDialog. The dialog's fields start from
 * model::proposedMove for the organisation, and take() reads them back only when "Создать..." is
 * pressed. Once accepted, the move goes to the session's writeNextPeriod. The free writeNextPeriod
 * here moves the organisation a copy holds on to the next period and writes each changed part with
 * its own journal entry. kIndices ties each price field to its label, journal words, object name
 * and PeriodMove member, so the dialog, its checks and the journal text all walk the same four
 * entries in the same order.
 */
#include "app/NewPeriod.h"

#include "app/Session.h"
#include "engine/format.h"
#include "model/number.h"
#include "store/OrganisationStore.h"
#include "store/PeriodCopy.h"
#include "toolkit/Desktop.h"
#include "toolkit/Fonts.h"
#include "toolkit/KeyPress.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("Новый период");
const QString kWageName = QStringLiteral("Индексация заработной платы, %");

// Both dates as day.month.year: a period from 1 January to 31 December of one year gives "с
// 01.01.YYYY по 31.12.YYYY". The same text goes into the dialog's two labels and into the
// parameters journal entry.
QString periodText(const model::Period& period) {
    return QStringLiteral("с %1 по %2")
        .arg(period.start.toString(QStringLiteral("dd.MM.yyyy")),
             period.end.toString(QStringLiteral("dd.MM.yyyy")));
}

// The years a period covers, as a file name carries them.
QString yearsOf(const model::Period& period) {
    // A period from 01.07.2012 to 30.06.2013 gives "2012-2013"; a period lying wholly inside 2013
    // gives just "2013".
    const int first = period.start.year(), last = period.end.year();
    return first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
}

// The four price indices: the field's label in the dialog and in messages,
// the words the journal names it by, its object name, and the member of the
// move it fills.
struct PriceIndex {
    const char* label;
    const char* inJournal;
    const char* name;
    // A pointer to member, so one loop can read or write the matching field of any PeriodMove
    // through move.*value.
    double model::PeriodMove::*value;
};
// The order must match the fields arrays in the constructor and in take(), which pair these
// entries with the line edits by position.
constexpr PriceIndex kIndices[] = {
    {"Материалы", "материалы", "Materials", &model::PeriodMove::materials},
    {"Топливо и ГСМ", "топливо и ГСМ", "Fuel", &model::PeriodMove::fuel},
    {"Инструменты и оборудование", "инструменты и оборудование", "Tools",
     &model::PeriodMove::tools},
    {"Средства индивидуальной защиты", "средства индивидуальной защиты", "Protection",
     &model::PeriodMove::protection},
};

// A right-aligned, 80-pixel number field named for lookup, with decimalPoint registered as its key
// filter through onKeyPress.
QLineEdit* numberField(const QString& text, const char* name, QWidget* parent) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QLatin1String(name));
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(80);
    onKeyPress(field, [](QObject*, QChar& key) { decimalPoint(key); });
    return field;
}

// Warns first, then puts the focus back in the offending field with its whole text selected, so
// the user can type straight over the bad value.
void refuse(QWidget* parent, QLineEdit* field, const QString& text) {
    desktop().message(parent, QMessageBox::Warning, kTitle, text);
    field->setFocus();
    field->selectAll();
}

} // namespace

NewPeriodDialog::NewPeriodDialog(const model::Organisation& organisation, QWidget* parent)
    : QDialog(parent), move_(model::proposedMove(organisation)) {
    setObjectName(QStringLiteral("NewPeriodDialog"));
    setWindowTitle(kTitle);
    setFont(tahoma8());
    const model::Parameters& parameters = organisation.parameters;

    auto* layout = new QVBoxLayout(this);
    auto* periods = new QFormLayout;
    currentPeriod = new QLabel(periodText(model::currentPeriod(parameters)), this);
    currentPeriod->setObjectName(QStringLiteral("CurrentPeriod"));
    nextPeriod = new QLabel(periodText(model::nextPeriod(parameters)), this);
    nextPeriod->setObjectName(QStringLiteral("NextPeriod"));
    periods->addRow(QStringLiteral("Текущий расчетный период:"), currentPeriod);
    periods->addRow(QStringLiteral("Новый расчетный период:"), nextPeriod);
    layout->addLayout(periods);

    auto* prices = new QGroupBox(QStringLiteral("Индексы-дефляторы цен на:"), this);
    auto* grid = new QGridLayout(prices);
    // The addresses of the members, so the loop can create each field in place; same order as
    // kIndices.
    QLineEdit** fields[] = {&materials, &fuel, &tools, &protection};
    for (std::size_t i = 0; i < std::size(kIndices); ++i) {
        const PriceIndex& index = kIndices[i];
        *fields[i] = numberField(format::number(move_.*index.value), index.name, prices);
        // Two indices per row, each label followed by its field: i = 0..3 gives the label cells
        // (0,0), (0,2), (1,0), (1,2), and each field one column to the right.
        const int row = int(i) / 2, column = int(i) % 2 * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(index.label), prices), row, column);
        grid->addWidget(*fields[i], row, column + 1);
    }
    layout->addWidget(prices);

    auto* wages = new QHBoxLayout;
    // The wage indexation always starts at "0", not from the proposed move.
    wageIndexation = numberField(QStringLiteral("0"), "WageIndexation", this);
    wages->addWidget(new QLabel(kWageName, this));
    wages->addWidget(wageIndexation);
    wages->addStretch();
    layout->addLayout(wages);

    auto* note = new QLabel(
        QStringLiteral("В копию базы данных для нового периода цены материалов, топлива, "
                       "инструментов и средств защиты войдут умноженными на индексы, а оклады, "
                       "надбавки и базовая ставка — увеличенными на процент индексации. Эти "
                       "четыре индекса-дефлятора в новой базе станут равны 1, чтобы не учесть их "
                       "дважды. Копия будет пересчитана и открыта; текущая база не изменится."),
        this);
    note->setObjectName(QStringLiteral("Note"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The Ok button is relabelled and kept as `create`; pressing it still goes through accept(),
    // which checks the fields first.
    create = buttons->button(QDialogButtonBox::Ok);
    create->setText(QStringLiteral("Создать..."));
    create->setObjectName(QStringLiteral("Create"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &NewPeriodDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NewPeriodDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(480);
}

// Reads the fields into the move, or names the first that does not read and
// leaves the focus in it. An empty index is 1, an empty indexation 0, as the
// parameters window has them.
bool NewPeriodDialog::take() {
    QLineEdit* fields[] = {materials, fuel, tools, protection};
    // Filled into a fresh move and copied to move_ only when every field reads, so a refused
    // attempt leaves the previous move as it was.
    model::PeriodMove read;
    for (std::size_t i = 0; i < std::size(kIndices); ++i) {
        const QString text = fields[i]->text().trimmed();
        // The text is trimmed first, so a field of spaces counts as empty and gives 1. Zero or a
        // negative number is refused by the check below, as is text readNumber cannot read.
        const std::optional<double> value = text.isEmpty() ? 1.0 : model::readNumber(text);
        if (!value || *value <= 0) {
            refuse(this, fields[i],
                   QStringLiteral("Поле «Индекс-дефлятор цен на: %1»: нужно положительное "
                                  "число (дробная часть отделяется запятой или точкой) или "
                                  "пустое поле (индекс 1), а введено «%2».")
                       .arg(QString::fromUtf8(kIndices[i].label), fields[i]->text()));
            return false;
        }
        // Writes through the same member pointer the constructor read from, so field i always
        // fills kIndices[i]'s member.
        read.*kIndices[i].value = *value;
    }
    const QString wage = wageIndexation->text().trimmed();
    // Example: -20 is accepted, while -100 and -150 are refused; an empty field means no
    // indexation.
    const std::optional<double> percent = wage.isEmpty() ? 0.0 : model::readNumber(wage);
    // Wages can be cut, but not to nothing.
    if (!percent || *percent <= -100) {
        refuse(this, wageIndexation,
               QStringLiteral("Поле «%1»: нужно число больше −100 (дробная часть отделяется "
                              "запятой или точкой) или пустое поле (без индексации), а введено "
                              "«%2».")
                   .arg(kWageName, wageIndexation->text()));
        return false;
    }
    read.wageIndexation = *percent;
    // Reached only when all five fields have read.
    move_ = read;
    return true;
}

// Replaces the button box's plain acceptance, so the dialog stays open on bad input; exec()
// returns Accepted only after take() has succeeded.
void NewPeriodDialog::accept() {
    if (take())
        QDialog::accept();
}

QString nextPeriodFileName(const QString& currentFile, const model::Period& current,
                           const model::Period& next) {
    // completeBaseName drops the folder and the last suffix. Example: "Houses 2012-2013.db", with
    // current 2012-2013 and next 2013-2014, gives "Houses 2013-2014.db"; "Houses.db" gives "Houses
    // 2013-2014.db".
    QString base = QFileInfo(currentFile).completeBaseName();
    const QString years = yearsOf(current);
    // Only the last occurrence of the years is replaced, so an earlier match elsewhere in the name
    // stays as it is.
    if (const qsizetype at = base.lastIndexOf(years); at >= 0)
        base.replace(at, years.size(), yearsOf(next));
    else
        base += QLatin1Char(' ') + yearsOf(next);
    return base + QStringLiteral(".db");
}

namespace {

// The journal wording of a move: the four indices in kIndices order, each by its journal words and
// value and joined by commas, then the wage percentage.
QString moveText(const model::PeriodMove& move) {
    QStringList indices;
    for (const PriceIndex& index : kIndices)
        indices << QStringLiteral("%1 %2").arg(QString::fromUtf8(index.inJournal),
                                               format::number(move.*index.value));
    return QStringLiteral("индексы цен: %1; индексация заработной платы %2 %")
        .arg(indices.join(QStringLiteral(", ")), format::number(move.wageIndexation));
}

} // namespace

model::Organisation writeNextPeriod(Database& copy, const model::PeriodMove& move,
                                    const QString& source,
                                    const std::function<JournalEntry(const QString&)>& journal) {
    // The organisation as the copy holds it now, kept to decide below which parts the move
    // changed.
    const model::Organisation before = store::readOrganisation(copy);
    model::Organisation next = model::movedToNextPeriod(before, move);
    using model::Change;
    // The parameters are always written. Their entry names the new period, the source file and the
    // whole move.
    store::writeChange(
        copy, next, {Change::Parameters},
        journal(QStringLiteral("Новый период %1 из базы данных «%2»: %3")
                    .arg(periodText({next.parameters.periodStart, next.parameters.periodEnd}),
                         source, moveText(move))));
    const QString moved = QStringLiteral("Новый период: ");
    // The pay scale is written, with its own entry, only when the moved one differs from the one
    // read.
    if (next.payScale != before.payScale)
        store::writeChange(copy, next, {Change::PayScale},
                           journal(moved + QStringLiteral("проиндексирована базовая ставка")));
    // Buildings are written when any building in the moved organisation has a service age above
    // zero. When every age is zero, no buildings entry is journalled.
    const bool older =
        std::any_of(next.buildings.begin(), next.buildings.end(),
                    [](const model::Building& b) { return b.characteristics.serviceYears > 0; });
    if (older)
        store::writeChange(copy, next, {Change::Buildings},
                           journal(moved + QStringLiteral("срок эксплуатации домов увеличен "
                                                          "на год")));
    // Line prices are written unconditionally and last. Each step is a separate write with its own
    // journal entry, so the journal lists them in this order.
    store::writeLinePrices(copy, next,
                           journal(moved + QStringLiteral("цены и оплата труда всех работ и "
                                                          "управления пересчитаны по индексам")));
    // The moved organisation in memory, the same value each write was given.
    return next;
}

void newPeriod(Session& session, QWidget* parent) {
    // The menu offers the command only while a database is open.
    if (!session.isOpen())
        return;
    // An open session with no database file behind it cannot be copied here; the message tells the
    // user to save the organisation to a file first.
    if (!session.database()) {
        desktop().message(parent, QMessageBox::Information, kTitle,
                          QStringLiteral("Новый период создаётся из файла базы данных: сохраните "
                                         "организацию с сервера в файл («Файл» › «Сохранить базу "
                                         "данных как»), откройте его и создайте новый период, "
                                         "затем выгрузите его на сервер."));
        return;
    }
    // A database held read-only because a newer version made it is refused, rather than letting
    // this version write a copy of it.
    if (session.database()->readOnlyReason() == ReadOnlyReason::NewerFormat) {
        desktop().message(parent, QMessageBox::Information, kTitle,
                          QStringLiteral("База данных создана более новой версией программы: "
                                         "новый период из нее создайте в той версии."));
        return;
    }
    // Without a valid period start there is no current period to move on from.
    if (!session.organisation().parameters.periodStart.isValid()) {
        desktop().message(parent, QMessageBox::Warning, kTitle,
                          QStringLiteral("В параметрах расчета не указано начало периода: "
                                         "укажите его в окне «Параметры расчета»."));
        return;
    }
    // Modal; when it is cancelled, nothing is written.
    NewPeriodDialog dialog(session.organisation(), parent);
    if (dialog.exec() == QDialog::Accepted)
        session.writeNextPeriod(dialog.move());
}
