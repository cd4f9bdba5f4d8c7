#include "windows/input/SVED_O_RAS.h"

#include "toolkit/Desktop.h"
#include "toolkit/Fonts.h"
#include "toolkit/KeyPress.h"
#include "windows/input/ChildFrame.h"
#include "windows/input/Controls.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr QSize clientSize(442, 252);

// The deflator fields of GroupBox1, in their tab order.
struct Deflator {
    const char* label;
    QPoint labelAt;
    const char* field;
    QRect at;
};
constexpr Deflator deflators[] = {
    {"Материалы", {14, 31}, "Edit2", {95, 28, 105, 21}},
    {"Топливо и ГСМ", {14, 58}, "Edit3", {95, 55, 105, 21}},
    {"Инструменты и обор.", {220, 31}, "Edit4", {334, 28, 83, 21}},
    {"Средства инд. защ.", {221, 58}, "Edit5", {334, 55, 83, 21}},
    {"Канцелярские товары", {214, 84}, "Edit6", {333, 81, 84, 21}},
};

// The management expense choices appended when the window first becomes
// active, after the empty entry it starts with.
constexpr const char* expenseWays[] = {"Отдельная услуга", "Общеэсплуатационные расходы"};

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
    Edit1 = addEdit(this, QStringLiteral("Edit1"), {264, 35, 169, 21}, QStringLiteral("5"));
    addLabelFor(Edit1, QStringLiteral("Label2"),
                QStringLiteral("Планируемый уровень рентабельности, %"), 8);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(264, 62, 169, 21);
    ComboBox1->addItem(QString());
    addLabelFor(ComboBox1, QStringLiteral("Label3"),
                QStringLiteral("Способ отражения расходов на управление"), 8);

    Button1 = addButton(this, QStringLiteral("Button1"), {276, 220, 75, 25}, QStringLiteral("OK"));
    Button2 =
        addButton(this, QStringLiteral("Button2"), {357, 220, 75, 25}, QStringLiteral("Отмена"));
    connect(Button1, &QPushButton::clicked, this, &TForm_SVED_O_RAS::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm_SVED_O_RAS::Button2Click);

    GroupBox1 = new QGroupBox(QStringLiteral("Индекс-дефляторы цен на:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 89, 425, 125);
    QLineEdit** fields[] = {&Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    int labelNumber = 4;
    for (size_t i = 0; i < std::size(deflators); ++i) {
        const Deflator& d = deflators[i];
        *fields[i] = addEdit(GroupBox1, QLatin1String(d.field), d.at, QString());
        addLabel(GroupBox1, QStringLiteral("Label%1").arg(labelNumber++),
                 QString::fromUtf8(d.label), d.labelAt)
            ->setBuddy(*fields[i]);
    }

    QWidget* tabOrder[] = {DateTimePicker1, Edit1, ComboBox1, Button1, Button2,
                           Edit2,           Edit3, Edit4,     Edit5,   Edit6};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        onKeyPress(edit, [this](QObject* sender, QChar& key) { Edit1KeyPress(sender, key); });

    frame_ = new ChildFrame(this, clientSize, ChildFrame::FixedSingle, ChildFrame::TopLeft,
                            [this] { FormActivate(); });
}

void TForm_SVED_O_RAS::FormActivate() {
    if (listFilled_)
        return;
    listFilled_ = true;
    for (const char* way : expenseWays)
        ComboBox1->addItem(QString::fromUtf8(way));
    ComboBox1->setCurrentIndex(1);
}

void TForm_SVED_O_RAS::Edit1KeyPress(QObject*, QChar& key) {
    decimalPoint(key);
}

void TForm_SVED_O_RAS::Button1Click() {
    desktop().question(this, QStringLiteral("Подтверждение"),
                       QStringLiteral("Изменить параметры расчета?"));
    frame_->close();
}

void TForm_SVED_O_RAS::Button2Click() {
    frame_->close();
}
