// "Применить к другим домам..." in the objects window: the dialog driven as a
// user would (filters, ticks, the volume's way, works of the same name), the
// copies written to a database file in one transaction and read back with
// Python's sqlite3 module, and their figures after a recalculation checked
// against hand-worked ones.

#include "InputWindows.h"

#include "BadFiles.h"
#include "app/Session.h"
#include "model/applyworks.h"
#include "model/sample.h"
#include "tests/support/CleaningWorks.h"
#include "tests/support/MemoryDocument.h"
#include "toolkit/StringGrid.h"
#include "windows/input/ApplyWorksDialog.h"
#include "windows/input/DOMA.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

model::Work work(const char* group, const char* name, double volume, const char* period,
                 double norm) {
    model::Work w;
    w.group = QString::fromUtf8(group);
    w.name = QString::fromUtf8(name);
    w.unit = QStringLiteral("кв.м.");
    w.volume = volume;
    w.periodName = QString::fromUtf8(period);
    w.periodNorm = QStringLiteral("1");
    w.norm = norm;
    return w;
}

// The source (Тюмень, Ленина, 10) with the cleaning group and a repair; two
// buildings on Мира in Tyumen, the first already sweeping (10 m², with
// salt), and one in Ishim.
std::vector<model::Building> buildings() {
    model::Building source = building("Тюмень", "Ленина", "10", 3000, 0);
    source.works = cleaningGroup();
    model::Work lamps = work("Электрика", "Замена ламп", 40, "", 0.5);
    lamps.kind = model::WorkKind::Minor;
    source.works.push_back(lamps);
    model::Building mira5 = building("Тюмень", "Мира", "5", 1000, 200);
    model::Work old = work("Уборка", "подметание двора", 10, "раз в сутки", 0.02);
    old.costs.materials = {{1, QStringLiteral("соль"), QStringLiteral("кг"), 1, 9, {}}};
    mira5.works = {old};
    return {source, mira5, building("Тюмень", "Мира", "7", 2500, 0),
            building("Ишим", "Ленина", "1", 640, 160)};
}

QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& text) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text && (*it)->childCount() == 0)
            return *it;
    return nullptr;
}

// The grid's row of the building at `address`, or -1.
int rowOf(QTableWidget* grid, const QString& address) {
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 0)->text() == address)
            return row;
    return -1;
}

QStringList shownColumn(QTableWidget* grid, int column) {
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        if (!grid->isRowHidden(row))
            texts << grid->item(row, column)->text();
    return texts;
}

void tick(QTableWidget* grid, const QString& address) {
    grid->item(rowOf(grid, address), 0)->setCheckState(Qt::Checked);
}

void press(QWidget* window, const char* name) {
    QTest::mouseClick(child<QAbstractButton>(window, QLatin1String(name)), Qt::LeftButton);
}

// Runs `answer` on the dialog the next click opens; `stayedOpen` tells
// whether it was still open after the answer, and it is then cancelled.
void whenOpened(const std::function<void(ApplyWorksDialog*)>& answer, bool* stayedOpen) {
    QTimer::singleShot(0, qApp, [answer, stayedOpen] {
        auto* dialog = qobject_cast<ApplyWorksDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("no dialog");
            return;
        }
        answer(dialog);
        *stayedOpen = dialog->isVisible();
        if (*stayedOpen)
            dialog->reject();
    });
}

void clickOk(ApplyWorksDialog* dialog) {
    dialog->accept();
}

// Saves a picture of `dialog` when the environment names a folder for them in
// ZHILMER_SCREENSHOTS.
void screenshot(QWidget* dialog, const char* name) {
    const QString folder = qEnvironmentVariable("ZHILMER_SCREENSHOTS");
    if (!folder.isEmpty())
        dialog->grab().save(folder + QLatin1Char('/') + QLatin1String(name) +
                            QStringLiteral(".png"));
}

} // namespace

class TestApplyWorks : public InputWindowTest {
    Q_OBJECT
private slots:
    void groupByAreaReachesTheFile();
    void typedVolumesAndWorksKept();
    void filterAndTicks();
    void refusals_data();
    void refusals();
    void sampleSaysNoDatabaseIsOpen();
    void copiedBuildingKeepsEachToolWithItsKeeper();

private:
    // A database file holding `list`, with no taxes and 10 % planned profit,
    // open in `session`.
    QString fileWith(QTemporaryDir& dir, Session& session,
                     const std::vector<model::Building>& list);
    // The objects window on `document`, showing the building at `address`
    // with `group` of periodic servicing chosen in its group tree.
    std::unique_ptr<TfrmDOMA> openOn(model::Document& document, const QString& address,
                                     const QString& group) {
        auto form = std::make_unique<TfrmDOMA>(document);
        form->show();
        form->TreeView1->setCurrentItem(leaf(form->TreeView1, address));
        form->PageControl1->setCurrentIndex(1);
        if (!group.isEmpty())
            form->TreeView2->setCurrentItem(leaf(form->TreeView2, group));
        return form;
    }
    AnsweringDesktop& desktop() { return fixture->desktop; }
};

// The cleaning group to Мира, 5 and Мира, 7 (ticked by the Tyumen filter)
// and to Ишим, each volume the residential area × 0.8, the old sweeping on
// Мира, 5 replaced. Figures worked by hand (no taxes, 10 % profit: total =
// 1.1 × direct costs; tariff = total / area / 12):
//   Мира, 5: v 800, area 1200: sweeping hours 832, headcount 0.416, wages
//     49 920, sand 1 600, brooms 124.80, total 56 809.28, tariff 3.95;
//     washing 3 × 800 × 1.1 = 2 640.00, tariff 0.18.
//   Мира, 7: v 2000, area 2500: wages 124 800, sand 4 000, brooms 312,
//     total 142 023.20, tariff 4.73; washing 6 600.00, 0.22.
//   Ишим: v 512, area 800: wages 31 948.80, sand 1 024, brooms 79.872,
//     total 36 357.94, tariff 3.79; washing 1 689.60, 0.18.
QString TestApplyWorks::fileWith(QTemporaryDir& dir, Session& session,
                                 const std::vector<model::Building>& list) {
    const QString file = badfiles::copyTemplate(dir.filePath(QStringLiteral("apply.db")));
    if (!session.openFile(file))
        return {};
    model::Organisation setUp = session.organisation();
    setUp.taxes = {};
    setUp.parameters.plannedProfitability = QStringLiteral("10");
    setUp.parameters.management = model::ManagementWay::SeparateService;
    setUp.parameters.deflators = {};
    QString refusals = session.commit(setUp, {model::Change::Particulars}) +
                       session.commit(setUp, {model::Change::Parameters});
    for (const model::Building& b : list) {
        model::Organisation withBuilding = session.organisation();
        withBuilding.buildings.push_back(b);
        refusals += session.commit(withBuilding, {model::Change::Building, 0});
    }
    return refusals.isEmpty() ? file : QString();
}

void TestApplyWorks::groupByAreaReachesTheFile() {
    QTemporaryDir dir;
    QWidget window;
    Session session(&window);
    const QString file = fileWith(dir, session, buildings());
    QVERIFY(!file.isEmpty());
    const QString oldSweeping = badfiles::query(
        file, QStringLiteral("SELECT id FROM TABL_RABOT WHERE objem = 10 AND norma = 0.02"));
    QVERIFY(!oldSweeping.isEmpty());

    auto form = openOn(session, QStringLiteral("Ленина, 10"), QStringLiteral("Уборка территории"));
    QCOMPARE(form->Edit2->text(), QStringLiteral("Тюмень, Ленина, 10"));
    desktop().told.clear();
    bool stayedOpen = true;
    QStringList volumes, counts;
    whenOpened(
        [&](ApplyWorksDialog* dialog) {
            QCOMPARE(child<QComboBox>(dialog, QStringLiteral("WhatBox"))->currentText(),
                     QStringLiteral("Группа «Уборка территории» (Содержание (периодическое "
                                    "обслуживание)), работ: 2"));
            auto* grid = child<QTableWidget>(dialog, QStringLiteral("BuildingsGrid"));
            child<QComboBox>(dialog, QStringLiteral("CityBox"))
                ->setCurrentText(QStringLiteral("Тюмень"));
            press(dialog, "TickAll");
            counts << child<QLabel>(dialog, QStringLiteral("CountLabel"))->text();
            child<QComboBox>(dialog, QStringLiteral("CityBox"))->setCurrentIndex(0);
            tick(grid, QStringLiteral("Ишим, Ленина, 1"));
            counts << child<QLabel>(dialog, QStringLiteral("CountLabel"))->text();
            child<QRadioButton>(dialog, QStringLiteral("VolumeFromMeasure"))->setChecked(true);
            child<QComboBox>(dialog, QStringLiteral("MeasureBox"))
                ->setCurrentIndex(int(model::Measure::ResidentialArea));
            child<QLineEdit>(dialog, QStringLiteral("FactorEdit"))->setText(QStringLiteral("0,8"));
            child<QRadioButton>(dialog, QStringLiteral("SameReplace"))->setChecked(true);
            volumes = shownColumn(grid, 2) + shownColumn(grid, 3);
            screenshot(dialog, "apply-works-dialog");
            clickOk(dialog);
        },
        &stayedOpen);
    press(form.get(), "ApplyToBuildings");
    QVERIFY(!stayedOpen);
    QCOMPARE(counts, QStringList({"Отмечено домов: 2 из 2 показанных",
                                  "Отмечено домов: 3 из 3 показанных"}));
    // Ишим first: the grid lists the buildings as the tree does.
    QCOMPARE(volumes, QStringList({"512", "800", "2000", "512", "800", "2000"}));
    QCOMPARE(desktop().told.size(), 1);
    QCOMPARE(desktop().told[0].text,
             QStringLiteral("Работы применены к домам: 3. Добавлено работ: 6, из них заменили "
                            "прежние: 1; оставлено прежних вместо новых: 0."));

    // The file holds the copies with their lines; the old sweeping is gone
    // with its salt.
    const QString works = QStringLiteral(
        "SELECT h.GOROD_NAME || ', ' || h.DOM_NUMER || ': ' || r.name || printf(' %g ', r.objem) "
        "|| "
        "r.period_p || ' ' || r.period_n || ' ' || r.gruppa FROM TABL_RABOT r JOIN "
        "TABL_HARAKTER_DOM h ON h.ID = r.id_house WHERE h.DOM_NUMER <> '10' ORDER BY "
        "h.DOM_NUMER, r.name");
    QCOMPARE(badfiles::query(file, works).split('\n'),
             QStringList({"Ишим, 1: Мытье окон 512 раз в год 1 Уборка территории",
                          "Ишим, 1: Подметание двора 512 раз в неделю 2 Уборка территории",
                          "Тюмень, 5: Мытье окон 800 раз в год 1 Уборка территории",
                          "Тюмень, 5: Подметание двора 800 раз в неделю 2 Уборка территории",
                          "Тюмень, 7: Мытье окон 2000 раз в год 1 Уборка территории",
                          "Тюмень, 7: Подметание двора 2000 раз в неделю 2 Уборка территории"}));
    QCOMPARE(badfiles::query(
                 file,
                 QStringLiteral("SELECT count(*) FROM TABL_RABOT WHERE id = ").append(oldSweeping)),
             QStringLiteral("0"));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT count(*) FROM TABL_MATERIAL WHERE "
                                                  "COST = 9 OR JID = ")
                                       .append(oldSweeping)),
             QStringLiteral("0"));
    // Four copies of each line: the source's and three new ones, each under
    // its own work; every broom is provided for its own work's keeper.
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT NAME, count(DISTINCT JID) FROM "
                                                  "TABL_MATERIAL WHERE JID IN (SELECT id FROM "
                                                  "TABL_RABOT) GROUP BY NAME ORDER BY NAME"))
                 .split('\n'),
             QStringList({"моющее средство|4", "песок|4"}));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT count(*), sum(o.jid = i.jid) FROM "
                                                  "tabl_inv i JOIN oplata_truda o ON o.id = "
                                                  "i.pid WHERE i.jid IN (SELECT id FROM "
                                                  "TABL_RABOT)")),
             QStringLiteral("4|4"));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT txt FROM log ORDER BY rowid DESC "
                                                  "LIMIT 1")),
             QStringLiteral("Применены к другим домам работы группы «Уборка территории»: "
                            "домов 3, добавлено работ 6, заменено 1"));
    // What the window shows after the commit: the new works of Мира, 5.
    form->TreeView1->setCurrentItem(leaf(form->TreeView1, QStringLiteral("Мира, 5")));
    QCOMPARE(form->StringGrid2->cell(1, 1), QStringLiteral("Подметание двора"));
    QCOMPARE(form->StringGrid2->cell(3, 1), QStringLiteral("800"));

    // Recalculated, the copies' totals and tariffs stand in the file as
    // worked by hand.
    QCOMPARE(session.recalculate([](int, int) {}), QString());
    const QString figures = QStringLiteral(
        "SELECT h.DOM_NUMER || ' ' || r.name || printf(': %.2f %.2f', r.summa, r.tarif) FROM "
        "TABL_RABOT r JOIN TABL_HARAKTER_DOM h ON h.ID = r.id_house WHERE h.DOM_NUMER <> '10' "
        "ORDER BY h.DOM_NUMER, r.name");
    QCOMPARE(badfiles::query(file, figures).split('\n'),
             QStringList({"1 Мытье окон: 1689.60 0.18", "1 Подметание двора: 36357.94 3.79",
                          "5 Мытье окон: 2640.00 0.18", "5 Подметание двора: 56809.28 3.95",
                          "7 Мытье окон: 6600.00 0.22", "7 Подметание двора: 142023.20 4.73"}));
    QCOMPARE(badfiles::query(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// One work, its volume typed for each building; Мира, 5 keeps its own
// sweeping. A typed volume that does not read is refused and the dialog
// stays open until it is mended.
void TestApplyWorks::typedVolumesAndWorksKept() {
    model::Organisation organisation;
    int id = 0;
    for (model::Building b : buildings()) {
        b.id = ++id;
        for (model::Work& w : b.works)
            w.id = 100 + id * 10 + int(&w - b.works.data());
        organisation.buildings.push_back(b);
    }
    MemoryDocument document(organisation);
    auto form = openOn(document, QStringLiteral("Ленина, 10"), {});
    // The first row of works: sweeping.
    form->StringGrid2->setCurrentIndex(form->StringGrid2->model()->index(0, 1));
    bool stayedOpen = true;
    QString refusal;
    whenOpened(
        [&](ApplyWorksDialog* dialog) {
            QCOMPARE(child<QComboBox>(dialog, QStringLiteral("WhatBox"))->currentText(),
                     QStringLiteral("Работа «Подметание двора» (Содержание (периодическое "
                                    "обслуживание))"));
            auto* grid = child<QTableWidget>(dialog, QStringLiteral("BuildingsGrid"));
            QCOMPARE(grid->columnCount(), 3);
            child<QRadioButton>(dialog, QStringLiteral("VolumeEach"))->setChecked(true);
            press(dialog, "TickAll");
            QCOMPARE(shownColumn(grid, 2), QStringList({"100", "100", "100"}));
            grid->item(rowOf(grid, QStringLiteral("Тюмень, Мира, 7")), 2)
                ->setText(QStringLiteral("1 250,5"));
            grid->item(rowOf(grid, QStringLiteral("Ишим, Ленина, 1")), 2)
                ->setText(QStringLiteral("12x"));
            clickOk(dialog);
            refusal = desktop().told.value(0).text;
            QVERIFY(dialog->isVisible());
            grid->item(rowOf(grid, QStringLiteral("Ишим, Ленина, 1")), 2)
                ->setText(QStringLiteral("12"));
            QVERIFY(child<QRadioButton>(dialog, QStringLiteral("SameKeep"))->isChecked());
            clickOk(dialog);
        },
        &stayedOpen);
    press(form.get(), "ApplyToBuildings");
    QVERIFY(!stayedOpen);
    QCOMPARE(refusal, QStringLiteral("Дом «Ишим, Ленина, 1», работа «Подметание двора»: нужен "
                                     "объем, число не меньше 0, а введено «12x»."));
    QCOMPARE(document.lastChange.part, model::Change::Works);
    QVERIFY(document.lastChange.removed.empty());
    QCOMPARE(document.lastChange.source, QStringLiteral("«Подметание двора»"));
    QStringList got;
    for (const model::Building& b : document.organisation().buildings)
        for (const model::Work& w : b.works)
            if (w.name.compare(QStringLiteral("Подметание двора"), Qt::CaseInsensitive) == 0)
                got << QStringLiteral("%1 %2 %3").arg(b.number, w.name).arg(w.volume);
    QCOMPARE(got, QStringList({"10 Подметание двора 100", "5 подметание двора 10",
                               "7 Подметание двора 1250.5", "1 Подметание двора 12"}));
    QCOMPARE(desktop().told.last().text,
             QStringLiteral("Работы применены к домам: 2. Добавлено работ: 2, из них заменили "
                            "прежние: 0; оставлено прежних вместо новых: 1."));
}

// The city narrows the streets and the rows; ticks on hidden rows count for
// nothing; the source building is never listed.
void TestApplyWorks::filterAndTicks() {
    std::vector<model::Building> list = buildings();
    for (int i = 0; i < int(list.size()); ++i)
        list[size_t(i)].id = i + 1;
    model::Organisation organisation;
    organisation.buildings = list;
    const model::Building& source = organisation.buildings.front();
    ApplyWorksDialog dialog(organisation, source.id, {model::WorkKind::Minor, "Электрика", 0});
    auto* grid = child<QTableWidget>(&dialog, QStringLiteral("BuildingsGrid"));
    auto* city = child<QComboBox>(&dialog, QStringLiteral("CityBox"));
    auto* street = child<QComboBox>(&dialog, QStringLiteral("StreetBox"));
    QCOMPARE(child<QComboBox>(&dialog, QStringLiteral("WhatBox"))->currentText(),
             QStringLiteral("Группа «Электрика» (Содержание (мелкий ремонт)), работ: 1"));
    QCOMPARE(shownColumn(grid, 0),
             QStringList({"Ишим, Ленина, 1", "Тюмень, Мира, 5", "Тюмень, Мира, 7"}));
    QCOMPARE(shownColumn(grid, 1), QStringList({"800", "1200", "2500"}));
    QStringList streets;
    for (int i = 0; i < street->count(); ++i)
        streets << street->itemText(i);
    QCOMPARE(streets, QStringList({"Все улицы", "Ленина", "Мира"}));

    city->setCurrentText(QStringLiteral("Ишим"));
    QCOMPARE(street->count(), 2);
    QCOMPARE(shownColumn(grid, 0), QStringList({"Ишим, Ленина, 1"}));
    press(&dialog, "TickAll");
    city->setCurrentText(QStringLiteral("Тюмень"));
    street->setCurrentText(QStringLiteral("Мира"));
    tick(grid, QStringLiteral("Тюмень, Мира, 7"));
    QCOMPARE(dialog.targets().size(), size_t(1));
    QCOMPARE(dialog.targets()[0].building, 3);
    QCOMPARE(dialog.targets()[0].volumes, std::vector<double>{40});
    city->setCurrentIndex(0);
    QCOMPARE(dialog.targets().size(), size_t(2));
    press(&dialog, "UntickAll");
    QVERIFY(dialog.targets().empty());
    QCOMPARE(dialog.works().size(), size_t(1));
    QCOMPARE(dialog.works()[0].name, QStringLiteral("Замена ламп"));
}

// What the dialog refuses, with the message and the field it names.
void TestApplyWorks::refusals_data() {
    QTest::addColumn<QString>("factor");
    QTest::addColumn<bool>("tickOne");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing ticked")
        << "1" << false << "Отметьте в таблице дома, к которым применить работы.";
    QTest::newRow("factor letters")
        << "abc" << true
        << "Поле «коэффициент»: нужно число не меньше 0 (дробная часть отделяется запятой или "
           "точкой), а введено «abc».";
    QTest::newRow("factor negative")
        << "-2" << true
        << "Поле «коэффициент»: нужно число не меньше 0 (дробная часть отделяется запятой или "
           "точкой), а введено «-2».";
}

void TestApplyWorks::refusals() {
    QFETCH(QString, factor);
    QFETCH(bool, tickOne);
    QFETCH(QString, message);
    model::Organisation organisation;
    organisation.buildings = buildings();
    for (int i = 0; i < int(organisation.buildings.size()); ++i)
        organisation.buildings[size_t(i)].id = i + 1;
    ApplyWorksDialog dialog(organisation, 1, {});
    dialog.show();
    child<QRadioButton>(&dialog, QStringLiteral("VolumeFromMeasure"))->setChecked(true);
    auto* factorEdit = child<QLineEdit>(&dialog, QStringLiteral("FactorEdit"));
    factorEdit->setText(factor);
    auto* grid = child<QTableWidget>(&dialog, QStringLiteral("BuildingsGrid"));
    if (tickOne)
        tick(grid, QStringLiteral("Тюмень, Мира, 7"));
    // A factor that does not read leaves the volumes it would give unknown.
    QCOMPARE(grid->item(rowOf(grid, QStringLiteral("Тюмень, Мира, 7")), 2)->text(),
             factor == QLatin1String("1") ? QStringLiteral("2500") : QStringLiteral("—"));
    dialog.accept();
    QVERIFY(dialog.isVisible());
    QCOMPARE(desktop().told.size(), 1);
    QCOMPARE(desktop().told[0].text, message);
}

// With no database open the command says why nothing can be written and
// opens no dialog.
void TestApplyWorks::sampleSaysNoDatabaseIsOpen() {
    TfrmDOMA form;
    bool opened = false;
    QTimer::singleShot(0, qApp, [&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = true;
            dialog->close();
        }
    });
    press(&form, "ApplyToBuildings");
    QTest::qWait(10);
    QVERIFY(!opened);
    QCOMPARE(desktop().told.size(), 1);
    QCOMPARE(desktop().told[0].text, model::sampleDocument().readOnlyReason());
}

// "Копировать объект" copies the works with their lines; in the file each
// broom of the copy is provided for the keeper of its own work, not for the
// source's.
void TestApplyWorks::copiedBuildingKeepsEachToolWithItsKeeper() {
    QTemporaryDir dir;
    QWidget window;
    Session session(&window);
    const QString file = fileWith(dir, session, {buildings().front()});
    QVERIFY(!file.isEmpty());
    auto form = openOn(session, QStringLiteral("Ленина, 10"), {});
    QTimer::singleShot(0, qApp, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            child<QLineEdit>(dialog, QStringLiteral("Number"))->setText(QStringLiteral("12"));
            dialog->accept();
        }
    });
    press(form.get(), "BitBtn2");
    QCOMPARE(session.organisation().buildings.size(), size_t(2));
    QCOMPARE(badfiles::query(file, QStringLiteral("SELECT count(*), sum(o.jid = i.jid) FROM "
                                                  "tabl_inv i JOIN oplata_truda o ON o.id = "
                                                  "i.pid WHERE i.jid IN (SELECT id FROM "
                                                  "TABL_RABOT)")),
             QStringLiteral("2|2"));
}

QTEST_MAIN(TestApplyWorks)
#include "test_apply_works_dialog.moc"
