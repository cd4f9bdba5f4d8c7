/*
 * Asks which works of one building to copy to which other buildings of the organisation, and with
 * what volume in each. The constructor builds every widget, lists the choices from the source
 * building's works, and fills the city filter and the grid before it connects any signal, so the
 * first fill runs no handlers. The grid has one row per other building in address order, row r
 * being others_[r]. The city and street boxes hide rows, the tick in the address column marks a
 * target, and three radio buttons decide the volume columns. After accept, the caller reads
 * works(), targets(), sameName() and chosenName(), each of which reads the dialog's current
 * widgets.
 */
#include "windows/input/ApplyWorksDialog.h"

#include "engine/format.h"
#include "model/number.h"
#include "toolkit/KeyPress.h"
#include "windows/input/Editing.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString title = QStringLiteral("Применить к другим домам");
const QString allCities = QStringLiteral("Все города");
const QString allStreets = QStringLiteral("Все улицы");

// The grid's columns before those of the volumes.
enum Column { AddressColumn, AreaColumn, firstVolumeColumn };

// workKindNames is indexed by the kind's numeric value.
QString kindName(model::WorkKind kind) {
    return QString::fromUtf8(model::workKindNames[int(kind)]);
}

// The other buildings, as the objects tree lists them.
std::vector<const model::Building*> othersInOrder(const model::Organisation& organisation,
                                                  int source) {
    // Drops every building that carries the source's id, so the source is never a target.
    std::vector<const model::Building*> others = buildingsInAddressOrder(organisation.buildings);
    std::erase_if(others, [source](const model::Building* b) { return b->id == source; });
    return others;
}

// An id that is not found gives the first building, so the organisation must hold at least one
// building.
const model::Building& sourceOf(const model::Organisation& organisation, int id) {
    for (const model::Building& b : organisation.buildings)
        if (b.id == id)
            return b;
    return organisation.buildings.front();
}

QStringList distinctSorted(QStringList texts) {
    // removeDuplicates drops exact matches only; the rest is sorted with lessText.
    texts.removeDuplicates();
    std::sort(texts.begin(), texts.end(), lessText);
    return texts;
}

// Radio buttons are exclusive among siblings, so the three volume ways (children of one group box)
// and the two same-name answers (children of another) form two separate sets.
QRadioButton* addRadio(QWidget* parent, const char* name, const QString& text) {
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QLatin1String(name));
    return radio;
}

} // namespace

ApplyWorksDialog::ApplyWorksDialog(const model::Organisation& organisation, int building,
                                   const Start& start, QWidget* parent)
    : QDialog(parent), source_(sourceOf(organisation, building)),
      others_(othersInOrder(organisation, building)) {
    setObjectName(QStringLiteral("ApplyWorksDialog"));
    setWindowTitle(title);
    // A dialog is a window of its own: it takes the font of its window.
    if (parent)
        setFont(parent->font());
    auto* layout = new QVBoxLayout(this);

    auto* top = new QFormLayout;
    auto* from = new QLabel(source_.address(), this);
    from->setObjectName(QStringLiteral("SourceLabel"));
    top->addRow(QStringLiteral("Из дома:"), from);
    what_ = new QComboBox(this);
    what_->setObjectName(QStringLiteral("WhatBox"));
    top->addRow(QStringLiteral("Что применить:"), what_);
    layout->addLayout(top);

    auto* filters = new QHBoxLayout;
    city_ = new QComboBox(this);
    city_->setObjectName(QStringLiteral("CityBox"));
    street_ = new QComboBox(this);
    street_->setObjectName(QStringLiteral("StreetBox"));
    auto* tickAll = new QPushButton(QStringLiteral("Отметить все"), this);
    tickAll->setObjectName(QStringLiteral("TickAll"));
    // Not auto-default, so Enter still presses Apply even after one of these buttons has had
    // focus.
    tickAll->setAutoDefault(false);
    auto* untickAll = new QPushButton(QStringLiteral("Снять отметки"), this);
    untickAll->setObjectName(QStringLiteral("UntickAll"));
    untickAll->setAutoDefault(false);
    filters->addWidget(new QLabel(QStringLiteral("Дома:"), this));
    filters->addWidget(city_, 1);
    filters->addWidget(street_, 1);
    filters->addWidget(tickAll);
    filters->addWidget(untickAll);
    layout->addLayout(filters);

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("BuildingsGrid"));
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(grid_, 1);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("CountLabel"));
    layout->addWidget(count_);

    auto* volumes = new QGroupBox(QStringLiteral("Объем работы в каждом доме"), this);
    volumes->setObjectName(QStringLiteral("VolumeGroup"));
    auto* volumesLayout = new QVBoxLayout(volumes);
    kept_ = addRadio(volumes, "VolumeKept", QStringLiteral("как в исходном доме"));
    each_ = addRadio(volumes, "VolumeEach", QStringLiteral("свой для каждого дома (в таблице)"));
    fromMeasure_ = addRadio(volumes, "VolumeFromMeasure", QStringLiteral("из сведений о доме:"));
    measure_ = new QComboBox(volumes);
    measure_->setObjectName(QStringLiteral("MeasureBox"));
    for (const char* name : model::measureNames)
        measure_->addItem(QString::fromUtf8(name));
    // The factor starts at 1, so the measure way shows the building's measure itself until the
    // factor is changed.
    factor_ = new QLineEdit(QStringLiteral("1"), volumes);
    factor_->setObjectName(QStringLiteral("FactorEdit"));
    factor_->setMaximumWidth(80);
    onKeyPress(factor_, [](QObject*, QChar& key) { decimalPoint(key); });
    auto* measureRow = new QHBoxLayout;
    measureRow->addWidget(fromMeasure_);
    measureRow->addWidget(measure_, 1);
    measureRow->addWidget(new QLabel(QStringLiteral("× коэффициент"), volumes));
    measureRow->addWidget(factor_);
    volumesLayout->addWidget(kept_);
    volumesLayout->addWidget(each_);
    volumesLayout->addLayout(measureRow);
    // The volume starts as the source's, and an existing work of the same name is kept, until the
    // user chooses otherwise.
    kept_->setChecked(true);
    layout->addWidget(volumes);

    auto* same =
        new QGroupBox(QStringLiteral("Работа с тем же наименованием уже есть в доме"), this);
    same->setObjectName(QStringLiteral("SameNameGroup"));
    auto* sameLayout = new QVBoxLayout(same);
    replace_ = addRadio(same, "SameReplace",
                        QStringLiteral("заменить ее применяемой (со статьями затрат)"));
    keep_ = addRadio(same, "SameKeep", QStringLiteral("оставить ее как есть"));
    sameLayout->addWidget(replace_);
    sameLayout->addWidget(keep_);
    keep_->setChecked(true);
    layout->addWidget(same);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Применить"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ApplyWorksDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ApplyWorksDialog::reject);
    layout->addWidget(buttons);

    // Order matters: fillGrid reads choice(), which needs what_ filled by makeChoices, and it
    // calls filterRows, which reads the city and street boxes.
    makeChoices(start);
    fillCities();
    fillGrid();
    resize(720, 560);

    // Choosing something else to apply rebuilds the grid and its volume columns, keeping the
    // ticks.
    connect(what_, &QComboBox::currentIndexChanged, this, &ApplyWorksDialog::fillGrid);
    // A new city refills the streets, which resets the street filter to all streets, and then
    // hides rows again.
    connect(city_, &QComboBox::currentIndexChanged, this, [this] {
        fillStreets();
        filterRows();
    });
    connect(street_, &QComboBox::currentIndexChanged, this, &ApplyWorksDialog::filterRows);
    connect(tickAll, &QPushButton::clicked, this, [this] { tickShown(true); });
    connect(untickAll, &QPushButton::clicked, this, [this] { tickShown(false); });
    // itemChanged fires both for a tick and for a typed volume; the fill functions block the
    // grid's signals so that their own changes do not arrive here.
    connect(grid_, &QTableWidget::itemChanged, this, &ApplyWorksDialog::showCount);
    // toggled fires for the button switched off as well as the one switched on; acting only on the
    // latter recomputes the volumes once per change.
    for (QRadioButton* way : {kept_, each_, fromMeasure_})
        connect(way, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                showVolumes();
        });
    connect(measure_, &QComboBox::currentIndexChanged, this, &ApplyWorksDialog::showVolumes);
    connect(factor_, &QLineEdit::textChanged, this, &ApplyWorksDialog::showVolumes);
}

// Every group of each kind, then every work, each once; the start's entry
// chosen.
void ApplyWorksDialog::makeChoices(const Start& start) {
    const std::vector<model::Work>& works = source_.works;
    // Stays 0, the first entry, when the start matches nothing.
    int chosen = 0;
    for (int kind = 0; kind < model::workKindCount; ++kind) {
        // A work whose group name is blank or only spaces appears only as a single work; members
        // of a group are matched below by exact name.
        QStringList groups;
        for (const model::Work& w : works)
            if (int(w.kind) == kind && !w.group.trimmed().isEmpty())
                groups << w.group;
        // Example: works A and B of kind 0 in group "Roof" and C of kind 1 with no group give the
        // group {0, 1} at index 0, then A, B, C at 1, 2, 3. A start of kind 0 and group "Roof"
        // chooses 0; a start with an empty group and C's id chooses 3.
        for (const QString& group : distinctSorted(groups)) {
            Choice c;
            for (std::size_t i = 0; i < works.size(); ++i)
                if (int(works[i].kind) == kind && works[i].group == group)
                    c.works.push_back(i);
            c.text = QStringLiteral("Группа «%1» (%2), работ: %3")
                         .arg(group, kindName(model::WorkKind(kind)))
                         .arg(c.works.size());
            c.journalName = QStringLiteral("группы «%1»").arg(group);
            if (int(start.kind) == kind && start.group == group)
                chosen = int(choices_.size());
            choices_.push_back(std::move(c));
        }
    }
    for (std::size_t i = 0; i < works.size(); ++i) {
        if (start.group.isEmpty() && works[i].id == start.work)
            chosen = int(choices_.size());
        choices_.push_back(
            {QStringLiteral("Работа «%1» (%2)").arg(works[i].name, kindName(works[i].kind)),
             QStringLiteral("«%1»").arg(works[i].name),
             {i}});
    }
    // The box lists choices_ in the same order, so its index is the index into choices_ that
    // choice() uses.
    for (const Choice& c : choices_)
        what_->addItem(c.text);
    // Set before currentIndexChanged is connected, so nothing refills yet.
    what_->setCurrentIndex(chosen);
}

void ApplyWorksDialog::fillCities() {
    QStringList cities;
    for (const model::Building* b : others_)
        cities << b->city;
    // Index 0 means all cities; fillStreets and filterRows recognise it by index, not by text.
    city_->addItem(allCities);
    city_->addItems(distinctSorted(cities));
    fillStreets();
}

// The streets of the city chosen (of every city when all are).
void ApplyWorksDialog::fillStreets() {
    // Index -1, an empty box, also counts as all cities.
    const bool anyCity = city_->currentIndex() <= 0;
    QStringList streets;
    for (const model::Building* b : others_)
        if (anyCity || b->city == city_->currentText())
            streets << b->street;
    // Blocking keeps filterRows from running on a half-filled list; once the list is refilled,
    // index 0 (all streets) is current.
    const QSignalBlocker quiet(street_);
    street_->clear();
    street_->addItem(allStreets);
    street_->addItems(distinctSorted(streets));
}

// A row per other building, its tick kept, and a volume column per work
// chosen.
void ApplyWorksDialog::fillGrid() {
    // Blocked so that building the cells does not send itemChanged into showCount once per cell.
    const QSignalBlocker quiet(grid_);
    const Choice& chosen = choice();
    QStringList headings{QStringLiteral("Дом"), QStringLiteral("Общая площадь, кв.м.")};
    for (std::size_t i : chosen.works) {
        const model::Work& w = source_.works[i];
        headings << (w.unit.isEmpty() ? QStringLiteral("Объем: %1").arg(w.name)
                                      : QStringLiteral("Объем: %1, %2").arg(w.name, w.unit));
    }
    // Ticks are read by row before clear. Rows stay one per building of others_, in the same
    // order, so row r's tick stays with the same building; the first fill finds no rows and ticks
    // nothing.
    std::vector<bool> ticked(others_.size(), false);
    for (int row = 0; row < grid_->rowCount(); ++row)
        ticked[std::size_t(row)] = grid_->item(row, AddressColumn)->checkState() == Qt::Checked;
    // clear drops every item, so volumes typed for the previous choice are lost; only the ticks
    // are carried over.
    grid_->clear();
    grid_->setColumnCount(int(headings.size()));
    grid_->setHorizontalHeaderLabels(headings);
    grid_->setRowCount(int(others_.size()));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const model::Building& b = target(row);
        auto* address = new QTableWidgetItem(b.address());
        // The address cell can be ticked but not edited.
        address->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        address->setCheckState(ticked[std::size_t(row)] ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(row, AddressColumn, address);
        auto* area = new QTableWidgetItem(format::number(b.area()));
        area->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        area->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(row, AreaColumn, area);
        // Each building's own volumes start from the source's.
        for (std::size_t work = 0; work < chosen.works.size(); ++work) {
            auto* volume =
                new QTableWidgetItem(format::number(source_.works[chosen.works[work]].volume));
            volume->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid_->setItem(row, firstVolumeColumn + int(work), volume);
        }
    }
    // showVolumes replaces the source's volumes unless each building has its own, and filterRows
    // hides the rows outside the filter again.
    showVolumes();
    grid_->resizeColumnsToContents();
    grid_->horizontalHeader()->setStretchLastSection(true);
    filterRows();
    showCount();
}

// The volumes as the way chosen gives them; typed in the grid only while each
// building has its own, starting from what was shown.
void ApplyWorksDialog::showVolumes() {
    const QSignalBlocker quiet(grid_);
    // In the Each way the cells keep the text they hold, so the last volumes shown become
    // editable. Example: the measure way shows 1200 × 0.5 = 600 in a row; choosing Each leaves 600
    // there to edit.
    const bool typed = volumeWay() == VolumeWay::Each;
    for (int row = 0; row < grid_->rowCount(); ++row)
        for (std::size_t work = 0; work < choice().works.size(); ++work) {
            QTableWidgetItem* cell = grid_->item(row, firstVolumeColumn + int(work));
            if (!typed) {
                const std::optional<double> volume = volumeAt(row, work);
                // "—" marks a volume that cannot be computed, which happens in the measure way
                // when the factor is not a number of at least 0.
                cell->setText(volume ? format::number(*volume) : QStringLiteral("—"));
            }
            // Cells are editable only in the Each way.
            cell->setFlags(typed ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                 : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
}

void ApplyWorksDialog::filterRows() {
    // Same rule as fillStreets: index 0 or below means all.
    const bool anyCity = city_->currentIndex() <= 0;
    const bool anyStreet = street_->currentIndex() <= 0;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const model::Building& b = target(row);
        // City and street are compared as exact text.
        const bool shown = (anyCity || b.city == city_->currentText()) &&
                           (anyStreet || b.street == street_->currentText());
        grid_->setRowHidden(row, !shown);
    }
    // Hiding rows changes which ticks count, so the label is refreshed.
    showCount();
}

void ApplyWorksDialog::tickShown(bool ticked) {
    {
        // Only shown rows change. Signals are blocked so that itemChanged does not run for each
        // row, and the count is updated once, after the blocker goes out of scope.
        const QSignalBlocker quiet(grid_);
        for (int row = 0; row < grid_->rowCount(); ++row)
            if (!grid_->isRowHidden(row))
                grid_->item(row, AddressColumn)
                    ->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    showCount();
}

void ApplyWorksDialog::showCount() {
    // tickedRows skips hidden rows, so both figures in the label refer to shown rows only.
    int shown = 0;
    for (int row = 0; row < grid_->rowCount(); ++row)
        shown += !grid_->isRowHidden(row);
    count_->setText(
        QStringLiteral("Отмечено домов: %1 из %2 показанных").arg(tickedRows().size()).arg(shown));
}

ApplyWorksDialog::VolumeWay ApplyWorksDialog::volumeWay() const {
    // The radios are exclusive; with none checked, the volume is kept.
    if (each_->isChecked())
        return VolumeWay::Each;
    return fromMeasure_->isChecked() ? VolumeWay::FromMeasure : VolumeWay::Kept;
}

const ApplyWorksDialog::Choice& ApplyWorksDialog::choice() const {
    // An index of -1 falls back to the first choice.
    return choices_[std::size_t(std::max(0, what_->currentIndex()))];
}

const model::Building& ApplyWorksDialog::target(int row) const {
    return *others_[std::size_t(row)];
}

std::optional<double> ApplyWorksDialog::factor() const {
    const std::optional<double> value = model::readNumber(factor_->text());
    // Unreadable text or a negative number gives no factor; 0 is accepted.
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

std::optional<double> ApplyWorksDialog::volumeAt(int row, std::size_t work) const {
    switch (volumeWay()) {
    // The source's volume, the same for every building.
    case VolumeWay::Kept:
        return source_.works[choice().works[work]].volume;
    case VolumeWay::FromMeasure:
        // The measure box is filled from model::measureNames, so its index is the Measure value.
        // Example: a building whose measure is 1200, with factor 0.5, gets 600.
        if (const std::optional<double> by = factor())
            return model::measureOf(target(row), model::Measure(measure_->currentIndex())) * *by;
        return std::nullopt;
    case VolumeWay::Each: {
        const std::optional<double> typed =
            model::readNumber(grid_->item(row, firstVolumeColumn + int(work))->text());
        // A typed volume follows the same rule as the factor.
        if (!typed || *typed < 0)
            return std::nullopt;
        return typed;
    }
    }
    // Reached only for a VolumeWay outside the three cases.
    return std::nullopt;
}

// The rows ticked among those shown: a building hidden by the filter gets
// nothing, whatever its tick.
std::vector<int> ApplyWorksDialog::tickedRows() const {
    std::vector<int> rows;
    for (int row = 0; row < grid_->rowCount(); ++row)
        if (!grid_->isRowHidden(row) &&
            grid_->item(row, AddressColumn)->checkState() == Qt::Checked)
            rows.push_back(row);
    return rows;
}

std::vector<model::Work> ApplyWorksDialog::works() const {
    std::vector<model::Work> chosen;
    // Copies in the choice's order, which is also the order of the volume columns and of each
    // target's volumes.
    for (std::size_t i : choice().works)
        chosen.push_back(source_.works[i]);
    return chosen;
}

std::vector<model::WorkTarget> ApplyWorksDialog::targets() const {
    std::vector<model::WorkTarget> list;
    for (int row : tickedRows()) {
        model::WorkTarget t{target(row).id, {}};
        for (std::size_t work = 0; work < choice().works.size(); ++work)
            t.volumes.push_back(volumeAt(row, work).value_or(0));
        list.push_back(std::move(t));
    }
    return list;
}

model::SameName ApplyWorksDialog::sameName() const {
    // Keep unless replace is checked.
    return replace_->isChecked() ? model::SameName::Replace : model::SameName::Keep;
}

QString ApplyWorksDialog::chosenName() const {
    return choice().journalName;
}

void ApplyWorksDialog::accept() {
    // Checks run in this order: at least one ticked shown row; a usable factor in the measure way;
    // then, in the Each way, the first unusable volume, searched by row and then by work. Each
    // refusal returns and leaves the dialog open.
    const std::vector<int> rows = tickedRows();
    if (rows.empty()) {
        refuse(this, windowTitle(), grid_,
               QStringLiteral("Отметьте в таблице дома, к которым применить работы."));
        return;
    }
    if (volumeWay() == VolumeWay::FromMeasure && !factor()) {
        refuse(this, windowTitle(), factor_,
               QStringLiteral("Поле «коэффициент»: нужно число не меньше 0 (дробная часть "
                              "отделяется запятой или точкой), а введено «%1».")
                   .arg(factor_->text()));
        return;
    }
    if (volumeWay() == VolumeWay::Each)
        for (int row : rows)
            for (std::size_t work = 0; work < choice().works.size(); ++work)
                if (!volumeAt(row, work)) {
                    QTableWidgetItem* cell = grid_->item(row, firstVolumeColumn + int(work));
                    // The offending cell becomes current so that the user lands on it.
                    grid_->setCurrentItem(cell);
                    refuse(this, windowTitle(), grid_,
                           QStringLiteral("Дом «%1», работа «%2»: нужен объем, число не меньше 0, "
                                          "а введено «%3».")
                               .arg(target(row).address(), source_.works[choice().works[work]].name,
                                    cell->text()));
                    return;
                }
    // Only here does the dialog close as accepted.
    QDialog::accept();
}
