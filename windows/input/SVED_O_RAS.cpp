#include "windows/input/SVED_O_RAS.h"

#include "engine/format.h"
#include "model/number.h"
#include "toolkit/Desktop.h"
#include "toolkit/Fonts.h"
#include "toolkit/KeyPress.h"
#include "windows/input/ChildFrame.h"
#include "windows/input/Controls.h"
#include "windows/input/Editing.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// The designed window with one row added below the management list: the
// minimum wage.
constexpr QSize clientSize(442, 279);

using D = model::Deflators;

// The deflator fields of GroupBox1, in their tab order, with the index each
// shows.
struct Deflator {
    const char* label;
    QPoint labelAt;
    const char* field;
    QRect at;
    double D::*value;
};
constexpr Deflator deflators[] = {
    {"Материалы", {14, 31}, "Edit2", {95, 28, 105, 21}, &D::materials},
    {"Топливо и ГСМ", {14, 58}, "Edit3", {95, 55, 105, 21}, &D::fuel},
    {"Инструменты и обор.", {220, 31}, "Edit4", {334, 28, 83, 21}, &D::tools},
    {"Средства инд. защ.", {221, 58}, "Edit5", {334, 55, 83, 21}, &D::protection},
    {"Канцелярские товары", {214, 84}, "Edit6", {333, 81, 84, 21}, &D::stationery},
};

// The management expense choices appended after the empty entry the list
// starts with; the entry of each way is its
// place in ManagementWay.
constexpr const char* expenseWays[] = {"Отдельная услуга", "Общеэсплуатационные расходы"};

const QString title = QStringLiteral("Параметры расчета");
const QString profitabilityName = QStringLiteral("Планируемый уровень рентабельности, %");
const QString minimumWageName = QStringLiteral("МРОТ, руб./мес.");

// A progress bar for the recalculation that appears only when it takes
// longer than a moment.
constexpr int progressDelayMs = 500;

} // namespace

TForm_SVED_O_RAS::TForm_SVED_O_RAS(model::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("Form_SVED_O_RAS"));
    setFont(tahoma8());
    resize(clientSize);

    DateTimePicker1 =
        addDatePicker(this, QStringLiteral("DateTimePicker1"), {264, 8, 169, 21}, {2012, 6, 1});
    addLabelFor(DateTimePicker1, QStringLiteral("Label1"),
                QStringLiteral("Начало годового расчетного периода"), 8);
    Edit1 = addEdit(this, QStringLiteral("Edit1"), {264, 35, 169, 21}, QString());
    addLabelFor(Edit1, QStringLiteral("Label2"), profitabilityName, 8);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(264, 62, 169, 21);
    ComboBox1->addItem(QString());
    addLabelFor(ComboBox1, QStringLiteral("Label3"),
                QStringLiteral("Способ отражения расходов на управление"), 8);
    Edit7 = addEdit(this, QStringLiteral("Edit7"), {264, 89, 169, 21}, QString());
    addLabelFor(Edit7, QStringLiteral("Label9"), minimumWageName, 8);

    Button1 = addButton(this, QStringLiteral("Button1"), {276, 247, 75, 25}, QStringLiteral("OK"));
    Button2 =
        addButton(this, QStringLiteral("Button2"), {357, 247, 75, 25}, QStringLiteral("Отмена"));
    connect(Button1, &QPushButton::clicked, this, &TForm_SVED_O_RAS::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm_SVED_O_RAS::Button2Click);

    GroupBox1 = new QGroupBox(QStringLiteral("Индекс-дефляторы цен на:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 116, 425, 125);
    QLineEdit** fields[] = {&Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    int labelNumber = 4;
    for (size_t i = 0; i < std::size(deflators); ++i) {
        const Deflator& d = deflators[i];
        *fields[i] = addEdit(GroupBox1, QLatin1String(d.field), d.at, QString());
        addLabel(GroupBox1, QStringLiteral("Label%1").arg(labelNumber++),
                 QString::fromUtf8(d.label), d.labelAt)
            ->setBuddy(*fields[i]);
    }

    deflatorFields_ = {Edit2, Edit3, Edit4, Edit5, Edit6};

    QWidget* tabOrder[] = {DateTimePicker1, Edit1, ComboBox1, Edit7, Button1, Button2,
                           Edit2,           Edit3, Edit4,     Edit5, Edit6};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
        onKeyPress(edit, [this](QObject* sender, QChar& key) { Edit1KeyPress(sender, key); });

    readOnlyNote_ = addNote(this, QStringLiteral("ReadOnlyNote"), {8, 243, 262, 34});

    frame_ = new ChildFrame(this, clientSize, ChildFrame::FixedSingle, ChildFrame::TopLeft);

    load();
    // Filled at once, not on the first activation: a window opened while
    // another is maximized may show before it is ever activated.
    FormActivate();
    connect(&document_, &model::Document::changed, this, &TForm_SVED_O_RAS::refill);
}

void TForm_SVED_O_RAS::refill() {
    if (document_.organisation().parameters == shown_)
        showWritable(document_, model::Area::Parameters, Button1, readOnlyNote_);
    else
        load();
}

// Shows the document's parameters; a deflator of 1 leaves its field empty.
// The management way is chosen once the list is filled.
void TForm_SVED_O_RAS::load() {
    const model::Parameters& parameters = document_.organisation().parameters;
    shown_ = parameters;
    if (parameters.periodStart.isValid())
        DateTimePicker1->setDate(parameters.periodStart);
    Edit1->setText(parameters.plannedProfitability);
    Edit7->setText(parameters.minimumWage == 0 ? QString()
                                               : format::number(parameters.minimumWage));
    for (size_t i = 0; i < std::size(deflators); ++i) {
        const double value = parameters.deflators.*(deflators[i].value);
        deflatorFields_[i]->setText(value == 1 ? QString() : format::number(value));
    }
    if (listFilled_)
        ComboBox1->setCurrentIndex(int(parameters.management));
    showWritable(document_, model::Area::Parameters, Button1, readOnlyNote_);
}

// Copies the fields into `edited`, or names the first one that cannot be
// written and leaves the focus in it.
bool TForm_SVED_O_RAS::take(model::Parameters& edited) {
    const QString profitability = Edit1->text().trimmed();
    if (const std::optional<double> value = model::readNumber(profitability);
        !profitability.isEmpty() && (!value || *value < 0)) {
        refuse(this, title, Edit1,
               QStringLiteral("Поле «%1»: нужно неотрицательное число (дробная часть "
                              "отделяется запятой или точкой), а введено «%2».")
                   .arg(profitabilityName, Edit1->text()));
        return false;
    }
    const QString minimumWage = Edit7->text().trimmed();
    const std::optional<double> wage = minimumWage.isEmpty() ? 0.0 : model::readNumber(minimumWage);
    if (!wage || *wage < 0) {
        refuse(this, title, Edit7,
               QStringLiteral("Поле «%1»: нужно неотрицательное число (дробная часть "
                              "отделяется запятой или точкой) или пустое поле, а введено «%2».")
                   .arg(minimumWageName, Edit7->text()));
        return false;
    }
    model::Deflators read;
    for (size_t i = 0; i < std::size(deflators); ++i) {
        QLineEdit* field = deflatorFields_[i];
        const QString text = field->text().trimmed();
        const std::optional<double> value = text.isEmpty() ? 1.0 : model::readNumber(text);
        if (!value || *value <= 0) {
            refuse(this, title, field,
                   QStringLiteral(
                       "Поле «Индекс-дефлятор цен на: %1»: нужно положительное "
                       "число (дробная часть отделяется запятой или точкой) или пустое поле "
                       "(индекс 1), а введено «%2».")
                       .arg(QString::fromUtf8(deflators[i].label), field->text()));
            return false;
        }
        read.*(deflators[i].value) = *value;
    }
    // The period is a year: its end moves with its start.
    if (edited.periodStart != DateTimePicker1->date()) {
        edited.periodStart = DateTimePicker1->date();
        edited.periodEnd = model::periodEndOf(edited.periodStart);
    }
    edited.plannedProfitability = profitability;
    if (listFilled_)
        edited.management = model::ManagementWay(ComboBox1->currentIndex());
    edited.deflators = read;
    edited.minimumWage = *wage;
    return true;
}

// Writes the parameters and recalculates every work, with a progress bar
// when that takes longer than a moment. False, having told the user, when a
// field or the write is refused: the window then stays open.
bool TForm_SVED_O_RAS::apply() {
    model::Organisation edited = document_.organisation();
    if (!take(edited.parameters))
        return false;
    // Nothing changed: nothing to write, journal or recalculate.
    if (edited.parameters == document_.organisation().parameters)
        return true;
    if (const QString error = document_.commit(edited, {model::Change::Parameters});
        !error.isEmpty()) {
        refuse(this, title, nullptr, error);
        return false;
    }
    QProgressDialog progress(QStringLiteral("Пересчет тарифов по новым параметрам..."), QString(),
                             0, 0, this);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelayMs);
    const QString error = document_.recalculate([&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
    });
    progress.reset();
    // The parameters are written; a failed recalculation is reported and the
    // window closes all the same.
    if (!error.isEmpty())
        refuse(this, title, nullptr, error);
    return true;
}

void TForm_SVED_O_RAS::FormActivate() {
    if (listFilled_)
        return;
    listFilled_ = true;
    for (const char* way : expenseWays)
        ComboBox1->addItem(QString::fromUtf8(way));
    ComboBox1->setCurrentIndex(int(document_.organisation().parameters.management));
}

void TForm_SVED_O_RAS::Edit1KeyPress(QObject*, QChar& key) {
    decimalPoint(key);
}

// "Yes" writes the parameters and recalculates, "No" writes nothing; either
// closes the window, unless what was typed cannot be written. The built-in
// sample keeps nothing.
void TForm_SVED_O_RAS::Button1Click() {
    const QMessageBox::StandardButton answer = desktop().question(
        this, QStringLiteral("Подтверждение"), QStringLiteral("Изменить параметры расчета?"));
    if (answer == QMessageBox::Yes && !document_.isSample() && !apply())
        return;
    frame_->close();
}

void TForm_SVED_O_RAS::Button2Click() {
    frame_->close();
}
