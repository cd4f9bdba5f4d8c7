#include "windows/input/SVED_OB_ORG.h"

#include "toolkit/Fonts.h"
#include "toolkit/KeyPress.h"
#include "windows/input/ChildFrame.h"
#include "windows/input/Controls.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

constexpr QSize clientSize(600, 511);
// The client area of a page of PageControl1 as the window was designed.
constexpr QSize pageSize(585, 445);

// A labelled one-line field and its sample text.
struct Field {
    const char* label;
    const char* name;
    const char* text;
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
    {"Наименование:", "Edit1", "ООО \"RU Didavoveravu\""},
    {"Полное наименование:", "Edit2",
     "Общество с ограниченной ответственностью \"RU Didavoveravu\""},
    {"Юридический адрес организации:", "Edit3", "625500, г. Тюмень, ул. Ленина, 100"},
    {"Почтовый адрес организации:", "Edit4", "625500, г. Тюмень, ул. Ленина, 100"},
    {"Фактический адрес организации:", "Edit5", "625500, г. Тюмень, ул. Ленина, 100"},
    {"Телефоны:", "Edit6", "(3452)11-11-11"},
    {"E-mail:", "Edit7", "info@didavoveravu.ru"},
    {"Http:", "Edit8", "http://www.didavoveravu.ru"},
    {"Ф.И.О. руководителя:", "Edit9", "Фамилия Имя Отчество"},
    {"Режим работы организации:", "Edit10", "с 9.00 до 18.00"},
    {"Часы приема граждан:", "Edit11", "с 10.00 до 11.00"},
    {"Часы работы диспетчерских служб:", "Edit12", "круглосуточно"},
};
constexpr Column organisationColumn{8, 224, 353, 8, 27};

// GroupBox1 "Коды": two columns of two lines, then the registering
// authority across the box.
constexpr Field codesLeft[] = {
    {"ИНН:", "Edit14", "11111111111"},
    {"ОГРН:", "Edit15", "11111111111"},
};
constexpr Column codesLeftColumn{8, 56, 200, 20, 27};
constexpr Field codesRight[] = {{"КПП:", "Edit16", "11111111111"}};
constexpr Column codesRightColumn{272, 416, 153, 20, 27};
constexpr Field authority[] = {
    {"Наименование регистрирующего органа:", "Edit17", "ИФНС по г. Тюмени №14"}};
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
    {"Ставка НДС, %", "Edit21", "18"},
    {"Ставка налога на прибыль, %", "Edit22", "20"},
    {"Ставка налога на имущество, %", "Edit23", "2"},
    {"Тариф страхового взноса в Пенс. Фонд РФ, %", "Edit25", "22"},
    {"Тариф страхового взноса в ФСС РФ, %", "Edit26", "3.1"},
    {"Тариф страхового взноса в ФОМС РФ, %", "Edit27", "5.1"},
    {"Тариф страхового взноса в ТФОМС РФ, %", "Edit28", "0"},
};
constexpr Field incomeLessExpensesRates[] = {
    {"Налоговая ставка УСН, %", "Edit29", ""},
    {"Минимальная ставка УСН, %", "Edit41", ""},
    {"Тариф страхового взноса в Пенс. Фонд РФ, %", "Edit31", ""},
    {"Тариф страхового взноса в ФСС РФ, %", "Edit32", ""},
    {"Тариф страхового взноса в ФОМС РФ, %", "Edit33", ""},
    {"Тариф страхового взноса в ТФОМС РФ, %", "Edit34", ""},
};
constexpr Field incomeRates[] = {
    {"Налоговая ставка УСН, %", "Edit35", ""},
    {"Тариф страхового взноса в Пенс. Фонд РФ, %", "Edit37", ""},
    {"Тариф страхового взноса в ФСС РФ, %", "Edit38", ""},
    {"Тариф страхового взноса в ФОМС РФ, %", "Edit39", ""},
    {"Тариф страхового взноса в ТФОМС РФ, %", "Edit40", ""},
};
constexpr Column rateColumn{12, 280, 121, 20, 24};
constexpr QRect rateBoxAt(3, 239, 579, 202);

constexpr Field association[] = {
    {"Наименование:", "Edit18", "1111111111"},
    {"Адрес:", "Edit19", "11111111111"},
    {"Http:", "Edit20", "http://www.sro-zhkh-tyumen.ru"},
};
constexpr Column associationColumn{8, 112, 457, 24, 27};

} // namespace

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

    frame_ = new ChildFrame(this, clientSize, ChildFrame::FixedSingle, ChildFrame::DefaultPosition);
}

namespace {

template <size_t N>
QList<QLineEdit*> layFields(QWidget* parent, const Field (&fields)[N], const Column& column,
                            int& labelCount) {
    QList<QLineEdit*> edits;
    int top = column.top;
    for (const Field& field : fields) {
        QLineEdit* edit =
            addEdit(parent, QLatin1String(field.name),
                    {column.fieldLeft, top, column.fieldWidth, 21}, QString::fromUtf8(field.text));
        addLabelFor(edit, QStringLiteral("Label%1").arg(++labelCount),
                    QString::fromUtf8(field.label), column.labelLeft);
        edits.append(edit);
        top += column.step;
    }
    return edits;
}

} // namespace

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
    layFields(page, organisation, organisationColumn, labelCount_);
}

void TSVED_OB_ORG_CHILD::createCodesTab() {
    QWidget* page = addTab("TabSheet2", "Коды");

    QGroupBox* codes = addGroupBox(page, "GroupBox1", "Коды", {3, 3, 579, 110});
    layFields(codes, codesLeft, codesLeftColumn, labelCount_);
    layFields(codes, codesRight, codesRightColumn, labelCount_);
    const int secondLine = codesRightColumn.top + codesRightColumn.step;
    QWidget* date = addDatePicker(
        codes, QStringLiteral("DateTimePicker1"),
        {codesRightColumn.fieldLeft, secondLine, codesRightColumn.fieldWidth, 21}, {2001, 1, 1});
    addLabelFor(date, QStringLiteral("Label%1").arg(++labelCount_),
                QStringLiteral("Дата присвоения ОГРН:"), codesRightColumn.labelLeft);
    layFields(codes, authority, authorityColumn, labelCount_);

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
    QList<QLineEdit*> rates = layFields(GroupBox3, traditionalRates, rateColumn, labelCount_);
    rates += layFields(GroupBox4, incomeLessExpensesRates, rateColumn, labelCount_);
    rates += layFields(GroupBox5, incomeRates, rateColumn, labelCount_);
    for (QLineEdit* rate : rates)
        onKeyPress(rate, [this](QObject* sender, QChar& key) { Edit21KeyPress(sender, key); });
    GroupBox4->hide();
    GroupBox5->hide();
}

void TSVED_OB_ORG_CHILD::createAssociationTab() {
    QWidget* page = addTab("TabSheet3", "Дополнительные сведения");
    QGroupBox* box =
        addGroupBox(page, "GroupBox2", "СРО или иное объединение, в котором состоит организация",
                    {3, 3, 579, 118});
    layFields(box, association, associationColumn, labelCount_);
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
}

void TSVED_OB_ORG_CHILD::Edit21KeyPress(QObject*, QChar& key) {
    decimalPoint(key);
}

void TSVED_OB_ORG_CHILD::Button1Click() {
    frame_->close();
}

void TSVED_OB_ORG_CHILD::Button2Click() {
    frame_->close();
}
