#include "windows/input/SVED_OB_ORG.h"

#include "engine/format.h"
#include "model/number.h"
#include "toolkit/Fonts.h"
#include "toolkit/KeyPress.h"
#include "windows/input/ChildFrame.h"
#include "windows/input/Controls.h"
#include "windows/input/Editing.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

// The window's design, named for its declaration in the header.
namespace organisationWindow {

constexpr QSize clientSize(600, 511);
// The client area of a page of PageControl1 as the window was designed.
constexpr QSize pageSize(585, 445);

using P = model::Particulars;
using T = model::Taxes;

// A labelled one-line field and what of the organisation it shows: a text of
// its particulars or a rate of its tax regime.
struct Field {
    const char* label;
    const char* name;
    QString P::*text = nullptr;
    double T::*rate = nullptr;
};

// Where a run of labelled fields stands: labels at `labelLeft`, fields at
// `fieldLeft`, `fieldWidth` wide, the first at `top`, each `step` below the
// one before.
struct Column {
    int labelLeft;
    int fieldLeft;
    int fieldWidth;
    int top;
    int step;
};

constexpr Field organisation[] = {
    {"Наименование:", "Edit1", &P::name},
    {"Полное наименование:", "Edit2", &P::fullName},
    {"Юридический адрес организации:", "Edit3", &P::legalAddress},
    {"Почтовый адрес организации:", "Edit4", &P::postalAddress},
    {"Фактический адрес организации:", "Edit5", &P::actualAddress},
    {"Телефоны:", "Edit6", &P::phones},
    {"E-mail:", "Edit7", &P::email},
    {"Http:", "Edit8", &P::http},
    {"Ф.И.О. руководителя:", "Edit9", &P::director},
    {"Режим работы организации:", "Edit10", &P::workingHours},
    {"Часы приема граждан:", "Edit11", &P::receptionHours},
    {"Часы работы диспетчерских служб:", "Edit12", &P::dispatchHours},
};
constexpr Column organisationColumn{8, 224, 353, 8, 27};

// GroupBox1 "Коды": two columns of two lines, then the registering
// authority across the box.
constexpr Field codesLeft[] = {
    {"ИНН:", "Edit14", &P::inn},
    {"ОГРН:", "Edit15", &P::ogrn},
};
constexpr Column codesLeftColumn{8, 56, 200, 20, 27};
constexpr Field codesRight[] = {{"КПП:", "Edit16", &P::kpp}};
constexpr Column codesRightColumn{272, 416, 153, 20, 27};
constexpr Field authority[] = {
    {"Наименование регистрирующего органа:", "Edit17", &P::registeringAuthority}};
constexpr Column authorityColumn{8, 256, 313, 74, 27};

// The choices of RadioGroup1 with the rate group box each one shows.
struct Regime {
    const char* caption;
    const char* box;
};
constexpr Regime regimes[] = {
    {"Традиционная система налогообложения", "GroupBox3"},
    {"Упрощенная (доходы, уменьшенные на величину расходов)", "GroupBox4"},
    {"Упрощенная (доходы)", "GroupBox5"},
};

constexpr Field traditionalRates[] = {
    {"Ставка НДС, %", "Edit21", nullptr, &T::vat},
    {"Ставка налога на прибыль, %", "Edit22", nullptr, &T::profitTax},
    {"Ставка налога на имущество, %", "Edit23", nullptr, &T::propertyTax},
    {"Тариф страхового взноса в Пенс. Фонд РФ, %", "Edit25", nullptr, &T::pension},
    {"Тариф страхового взноса в ФСС РФ, %", "Edit26", nullptr, &T::social},
    {"Тариф страхового взноса в ФОМС РФ, %", "Edit27", nullptr, &T::medical},
    {"Тариф страхового взноса в ТФОМС РФ, %", "Edit28", nullptr, &T::territorial},
};
constexpr Field incomeLessExpensesRates[] = {
    {"Налоговая ставка УСН, %", "Edit29", nullptr, &T::simplifiedTax},
    {"Минимальная ставка УСН, %", "Edit41", nullptr, &T::simplifiedMinimum},
    {"Тариф страхового взноса в Пенс. Фонд РФ, %", "Edit31", nullptr, &T::pension},
    {"Тариф страхового взноса в ФСС РФ, %", "Edit32", nullptr, &T::social},
    {"Тариф страхового взноса в ФОМС РФ, %", "Edit33", nullptr, &T::medical},
    {"Тариф страхового взноса в ТФОМС РФ, %", "Edit34", nullptr, &T::territorial},
};
constexpr Field incomeRates[] = {
    {"Налоговая ставка УСН, %", "Edit35", nullptr, &T::simplifiedTax},
    {"Тариф страхового взноса в Пенс. Фонд РФ, %", "Edit37", nullptr, &T::pension},
    {"Тариф страхового взноса в ФСС РФ, %", "Edit38", nullptr, &T::social},
    {"Тариф страхового взноса в ФОМС РФ, %", "Edit39", nullptr, &T::medical},
    {"Тариф страхового взноса в ТФОМС РФ, %", "Edit40", nullptr, &T::territorial},
};
constexpr Column rateColumn{12, 280, 121, 20, 24};
constexpr QRect rateBoxAt(3, 239, 579, 202);

constexpr Field association[] = {
    {"Наименование:", "Edit18", &P::associationName},
    {"Адрес:", "Edit19", &P::associationAddress},
    {"Http:", "Edit20", &P::associationHttp},
};
constexpr Column associationColumn{8, 112, 457, 24, 27};

const QString title = QStringLiteral("Сведения об организации");

} // namespace organisationWindow

using namespace organisationWindow;

// A field as the window keeps it: the control, its design, the regime whose
// box holds it (-1: none) and its name for messages.
struct TSVED_OB_ORG_CHILD::Bound {
    QLineEdit* edit;
    const Field* field;
    int regime;
    QString name;
};

TSVED_OB_ORG_CHILD::TSVED_OB_ORG_CHILD(model::Document& document, QWidget* parent)
    : QWidget(parent), document_(document) {
    setObjectName(QStringLiteral("SVED_OB_ORG_CHILD"));
    setFont(msSansSerif8());
    resize(clientSize);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 593, 473);
    createOrganisationTab();
    createCodesTab();
    createAssociationTab();
    PageControl1->setCurrentIndex(0);

    Button1 = addButton(this, QStringLiteral("Button1"), {176, 479, 104, 25}, QStringLiteral("OK"));
    Button2 =
        addButton(this, QStringLiteral("Button2"), {288, 479, 104, 25}, QStringLiteral("Отмена"));
    connect(Button1, &QPushButton::clicked, this, &TSVED_OB_ORG_CHILD::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TSVED_OB_ORG_CHILD::Button2Click);
    // Beside the buttons, down to the window's edge: three lines, enough for
    // the sentence that says why a read-only file or a role refuses the edit.
    readOnlyNote_ = addNote(this, QStringLiteral("ReadOnlyNote"), {398, 472, 198, 39});

    frame_ = new ChildFrame(this, clientSize, ChildFrame::FixedSingle, ChildFrame::DefaultPosition);

    load();
    connect(&document_, &model::Document::changed, this, &TSVED_OB_ORG_CHILD::refill);
}

void TSVED_OB_ORG_CHILD::refill() {
    const model::Organisation& organisation = document_.organisation();
    if (organisation.particulars == shownParticulars_ && organisation.taxes == shownTaxes_)
        showWritable(document_, model::Area::Particulars, Button1, readOnlyNote_);
    else
        load();
}

TSVED_OB_ORG_CHILD::~TSVED_OB_ORG_CHILD() = default;

template <size_t N>
void TSVED_OB_ORG_CHILD::layFields(QWidget* parent, const Field (&fields)[N], const Column& column,
                                   int regime) {
    // The user knows a field by its label and the box of rates or the tab
    // it stands in.
    const QString place = regime >= 0 ? static_cast<QGroupBox*>(parent)->title()
                                      : PageControl1->tabText(PageControl1->count() - 1);
    int top = column.top;
    for (const Field& field : fields) {
        QLineEdit* edit = addEdit(parent, QLatin1String(field.name),
                                  {column.fieldLeft, top, column.fieldWidth, 21}, QString());
        const QString label = QString::fromUtf8(field.label);
        addLabelFor(edit, QStringLiteral("Label%1").arg(++labelCount_), label, column.labelLeft);
        QString name = label;
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        fields_.push_back({edit, &field, regime, place + QStringLiteral(": ") + name});
        top += column.step;
    }
}

QWidget* TSVED_OB_ORG_CHILD::addTab(const char* name, const char* caption) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    page->resize(pageSize);
    PageControl1->addTab(page, QString::fromUtf8(caption));
    return page;
}

QGroupBox* TSVED_OB_ORG_CHILD::addGroupBox(QWidget* parent, const char* name, const char* caption,
                                           const QRect& at) {
    auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(at);
    return box;
}

void TSVED_OB_ORG_CHILD::createOrganisationTab() {
    QWidget* page = addTab("TabSheet1", "Организация");
    layFields(page, organisation, organisationColumn);
}

void TSVED_OB_ORG_CHILD::createCodesTab() {
    QWidget* page = addTab("TabSheet2", "Коды");

    QGroupBox* codes = addGroupBox(page, "GroupBox1", "Коды", {3, 3, 579, 110});
    layFields(codes, codesLeft, codesLeftColumn);
    layFields(codes, codesRight, codesRightColumn);
    const int secondLine = codesRightColumn.top + codesRightColumn.step;
    DateTimePicker1 = addDatePicker(
        codes, QStringLiteral("DateTimePicker1"),
        {codesRightColumn.fieldLeft, secondLine, codesRightColumn.fieldWidth, 21}, {2001, 1, 1});
    addLabelFor(DateTimePicker1, QStringLiteral("Label%1").arg(++labelCount_),
                QStringLiteral("Дата присвоения ОГРН:"), codesRightColumn.labelLeft);
    layFields(codes, authority, authorityColumn);

    RadioGroup1 = addGroupBox(page, "RadioGroup1", "Система налогообложения", {3, 128, 579, 105});
    regimes_ = new QButtonGroup(RadioGroup1);
    for (int i = 0; i < int(std::size(regimes)); ++i) {
        auto* choice = new QRadioButton(QString::fromUtf8(regimes[i].caption), RadioGroup1);
        choice->setGeometry(8, 20 + 27 * i, 563, 20);
        regimes_->addButton(choice, i);
    }
    regimes_->button(0)->setChecked(true);
    connect(regimes_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            RadioGroup1Click();
    });

    GroupBox3 = addGroupBox(page, regimes[0].box, regimes[0].caption, rateBoxAt);
    GroupBox4 = addGroupBox(page, regimes[1].box, regimes[1].caption, rateBoxAt);
    GroupBox5 = addGroupBox(page, regimes[2].box, regimes[2].caption, rateBoxAt);
    layFields(GroupBox3, traditionalRates, rateColumn, 0);
    layFields(GroupBox4, incomeLessExpensesRates, rateColumn, 1);
    layFields(GroupBox5, incomeRates, rateColumn, 2);
    for (const Bound& bound : fields_)
        if (bound.regime >= 0)
            onKeyPress(bound.edit,
                       [this](QObject* sender, QChar& key) { Edit21KeyPress(sender, key); });
    GroupBox4->hide();
    GroupBox5->hide();

    // Right of the rate fields, over the boxes: shown once the user picks
    // another regime than the one kept.
    regimeNote_ = addNote(page, QStringLiteral("RegimeNote"), {410, 259, 166, 110});
    regimeNote_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    regimeNote_->raise();
}

void TSVED_OB_ORG_CHILD::createAssociationTab() {
    QWidget* page = addTab("TabSheet3", "Дополнительные сведения");
    QGroupBox* box =
        addGroupBox(page, "GroupBox2", "СРО или иное объединение, в котором состоит организация",
                    {3, 3, 579, 118});
    layFields(box, association, associationColumn);
}

int TSVED_OB_ORG_CHILD::itemIndex() const {
    return regimes_->checkedId();
}

// Shows the rate box of the selected regime; with no selection the boxes
// stay as they are. Hidden boxes keep what was typed into them.
void TSVED_OB_ORG_CHILD::RadioGroup1Click() {
    const int index = itemIndex();
    if (index < 0 || index >= int(std::size(regimes)))
        return;
    GroupBox3->setVisible(index == 0);
    GroupBox4->setVisible(index == 1);
    GroupBox5->setVisible(index == 2);
    // Only the chosen regime's rates are kept: say so when the user leaves
    // the regime the organisation has.
    if (!loading_ && !document_.isSample() &&
        index != int(document_.organisation().taxes.regime) - 1) {
        regimeNote_->setText(
            QStringLiteral("Сохраняются только ставки выбранной системы налогообложения; "
                           "ставки прежней системы при нажатии «OK» будут удалены."));
        regimeNote_->show();
    }
}

void TSVED_OB_ORG_CHILD::Edit21KeyPress(QObject*, QChar& key) {
    decimalPoint(key);
}

// Shows the document's particulars and tax regime: the regime's rates in
// its box, the other boxes empty.
void TSVED_OB_ORG_CHILD::load() {
    const model::Organisation& organisation = document_.organisation();
    const model::Particulars& particulars = organisation.particulars;
    const model::Taxes& taxes = organisation.taxes;
    const int regime = std::clamp(int(taxes.regime) - 1, 0, int(std::size(regimes)) - 1);
    shownParticulars_ = particulars;
    shownTaxes_ = taxes;

    loading_ = true;
    for (const Bound& bound : fields_) {
        if (bound.field->text)
            bound.edit->setText(particulars.*(bound.field->text));
        else
            bound.edit->setText(bound.regime == regime ? format::number(taxes.*(bound.field->rate))
                                                       : QString());
        bound.edit->setCursorPosition(0);
    }
    if (particulars.ogrnDate.isValid())
        DateTimePicker1->setDate(particulars.ogrnDate);
    dateShown_ = DateTimePicker1->date();
    regimes_->button(regime)->setChecked(true);
    RadioGroup1Click();
    loading_ = false;

    regimeNote_->hide();
    showWritable(document_, model::Area::Particulars, Button1, readOnlyNote_);
}

// Copies the fields into `edited`, or names the first field that cannot be
// written and leaves the focus in it.
bool TSVED_OB_ORG_CHILD::take(model::Organisation& edited) {
    const int regime = itemIndex();
    model::Particulars& particulars = edited.particulars;
    // Only the chosen regime's rates are kept; the transport rate has no
    // field here and stays as it was.
    model::Taxes taxes;
    taxes.regime = model::TaxRegime(regime + 1);
    taxes.transportPerHorsepower = edited.taxes.transportPerHorsepower;

    for (const Bound& bound : fields_) {
        const QString text = bound.edit->text();
        if (bound.field->text) {
            if (const QString refusal = codePageRefusal(bound.name, text); !refusal.isEmpty()) {
                refuse(this, title, bound.edit, refusal);
                return false;
            }
            particulars.*(bound.field->text) = text;
            continue;
        }
        if (bound.regime != regime)
            continue;
        // An empty rate is none: 0 %.
        const std::optional<double> rate =
            text.trimmed().isEmpty() ? std::optional<double>(0) : model::readNumber(text);
        if (!rate || *rate < 0 || *rate > 100) {
            refuse(this, title, bound.edit,
                   QStringLiteral("Поле «%1»: ставка должна быть числом от 0 до 100 "
                                  "(дробная часть отделяется запятой или точкой), а введено «%2».")
                       .arg(bound.name, text));
            return false;
        }
        taxes.*(bound.field->rate) = *rate;
    }
    // A date never set stays unset unless the user picks one.
    if (particulars.ogrnDate.isValid() || DateTimePicker1->date() != dateShown_)
        particulars.ogrnDate = DateTimePicker1->date();
    edited.taxes = taxes;
    return true;
}

// Writes the fields to the document and closes; a field that cannot be
// written, or a write that fails, keeps the window open with the edits.
// The built-in sample keeps nothing: "OK" just closes.
void TSVED_OB_ORG_CHILD::Button1Click() {
    if (document_.isSample()) {
        frame_->close();
        return;
    }
    model::Organisation edited = document_.organisation();
    if (!take(edited))
        return;
    if (const QString error = document_.commit(edited, {model::Change::Particulars});
        !error.isEmpty()) {
        refuse(this, title, nullptr, error);
        return;
    }
    frame_->close();
}

void TSVED_OB_ORG_CHILD::Button2Click() {
    frame_->close();
}
