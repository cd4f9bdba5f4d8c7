#pragma once

#include "model/applyworks.h"

#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

// "Применить к другим домам...": one work of a building, or a whole group of
// its works, chosen in a list; the other buildings, narrowed by city and
// street, ticked in a small grid that also shows the volume each copy takes
// there: the source's, one typed per building, or a figure of the building
// times a factor; and, asked once, what becomes of a work of the same name a
// building already has. "Применить" checks what was chosen and typed and
// closes; the caller copies (model::applyWorks) and writes.
class ApplyWorksDialog : public QDialog {
    Q_OBJECT
public:
    // What the list offers first: the group `group` of works of `kind` when
    // it is not empty, else the work with id `work` (none: the first entry).
    struct Start {
        model::WorkKind kind = model::WorkKind::Periodic;
        QString group;
        int work = 0;
    };

    ApplyWorksDialog(const model::Organisation& organisation, int building, const Start& start,
                     QWidget* parent = nullptr);

    // The works chosen, as the source building holds them.
    std::vector<model::Work> works() const;
    // The buildings ticked among those shown, each with the volume of every
    // work chosen.
    std::vector<model::WorkTarget> targets() const;
    model::SameName sameName() const;
    // What was chosen, as the journal names it: «work» or группа «group».
    QString chosenName() const;

    void accept() override;

private:
    // An entry of the list of what to apply: its text and the positions of its
    // works in the source building.
    struct Choice {
        QString text;
        QString journalName;
        std::vector<std::size_t> works;
    };
    enum class VolumeWay { Kept, Each, FromMeasure };

    void makeChoices(const Start& start);
    void fillCities();
    void fillStreets();
    void fillGrid();
    void showVolumes();
    void filterRows();
    void tickShown(bool ticked);
    void showCount();
    VolumeWay volumeWay() const;
    const Choice& choice() const;
    const model::Building& target(int row) const;
    // The volume of the `work`-th work chosen in the building of grid row
    // `row`; nothing when a typed volume or the factor does not read.
    std::optional<double> volumeAt(int row, std::size_t work) const;
    std::optional<double> factor() const;
    std::vector<int> tickedRows() const;

    const model::Building& source_;
    std::vector<const model::Building*> others_; // in the order of the grid's rows
    std::vector<Choice> choices_;

    QComboBox* what_;
    QComboBox* city_;
    QComboBox* street_;
    QTableWidget* grid_;
    QLabel* count_;
    QRadioButton* kept_;
    QRadioButton* each_;
    QRadioButton* fromMeasure_;
    QComboBox* measure_;
    QLineEdit* factor_;
    QRadioButton* replace_;
    QRadioButton* keep_;
};
