// "Проверка данных" over an in-memory document: the rows it lists, a double
// click asking for the place a row names, the list following edits, and the
// tariffs window opened on a work.

#include "CalcTest.h"
#include "model/sample.h"
#include "tests/support/MemoryDocument.h"
#include "windows/calc/check.h"
#include "windows/calc/tarify.h"

#include <QLabel>
#include <QPushButton>

#include <memory>
#include <optional>

namespace {

// The sample with a minimum wage its cleaner's 11 500 falls below, and a
// second building without area.
model::Organisation withFaults() {
    model::Organisation org = model::sampleOrganisation();
    org.parameters.minimumWage = 20000;
    model::Building empty;
    empty.id = org.buildings[0].id + 1;
    empty.city = QStringLiteral("Тюмень");
    empty.street = QStringLiteral("Мира");
    empty.number = QStringLiteral("1");
    org.buildings.push_back(empty);
    return org;
}

QStringList rowTexts(QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        rows << cells.join(QLatin1Char('|')).replace(QChar(0x00A0), QLatin1Char(' '));
    }
    return rows;
}

} // namespace

class TestCheckWindow : public QObject {
    Q_OBJECT
private slots:
    void listsAndOpens();
    void sampleHasNoRemarks();
    void tariffsOpenOnAWork();
    void recalculationIsAnnounced();
};

void TestCheckWindow::listsAndOpens() {
    MemoryDocument document(withFaults());
    TfrmCheck window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("ListView1"));
    QVERIFY(list);
    const QString work = document.organisation().buildings[0].works[0].name;
    QCOMPARE(rowTexts(list),
             QStringList({"Тюмень, Ленина, 100|" + work +
                              "|Уборщица|Месячная оплата при полной занятости (11 500.00р.) "
                              "меньше МРОТ (20 000.00р.).",
                          "Тюмень, Мира, 1|||Не указана площадь дома: тарифы на 1 м² не "
                          "рассчитываются."}));
    QVERIFY(window.findChild<QLabel*>(QStringLiteral("Label1"))
                ->text()
                .startsWith(QStringLiteral("Замечаний: 2.")));

    // A double click on the first row asks for its work.
    std::optional<engine::Finding> asked;
    connect(&window, &TfrmCheck::openRequested, &window,
            [&](const engine::Finding& f) { asked = f; });
    const QRect row = list->visualItemRect(list->topLevelItem(0));
    // A double click is a click followed by the second press.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QVERIFY(asked);
    QCOMPARE(asked->place, engine::Finding::Work);
    QCOMPARE(asked->buildingId, document.organisation().buildings[0].id);
    QCOMPARE(asked->workId, document.organisation().buildings[0].works[0].id);

    // The economist lowers the minimum wage: the list follows.
    model::Organisation edited = document.organisation();
    edited.parameters.minimumWage = 0;
    QCOMPARE(document.commit(edited, {model::Change::Parameters}), QString());
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(window.findings().front().place, engine::Finding::Building);
}

void TestCheckWindow::sampleHasNoRemarks() {
    TfrmCheck window;
    QCOMPARE(window.findChild<QTreeWidget*>(QStringLiteral("ListView1"))->topLevelItemCount(), 0);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Замечаний нет."));
}

// The place a row names: the work's group in the grid, its row chosen, its
// lines in the tabs.
void TestCheckWindow::tariffsOpenOnAWork() {
    MemoryDocument document(withFaults());
    TfrmTarify window(document);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const model::Building& b = document.organisation().buildings[0];
    window.openOn(b.id, b.works[0].id);
    QCOMPARE(window.selectedBuildingId(), b.id);
    QCOMPARE(window.selectedWorkId(), b.works[0].id);
    StringGrid* tariffs = grid(&window, "StringGrid13");
    QCOMPARE(tariffs->cell(1, 3), b.works[0].name);
    QCOMPARE(tariffs->currentIndex().row() + tariffs->fixedRows(), 3);
    QVERIFY(window.findChild<QTabWidget*>(QStringLiteral("PageControl1"))->isVisible());
}

void TestCheckWindow::recalculationIsAnnounced() {
    MemoryDocument document(withFaults());
    TfrmTarify window(document);
    int announced = 0;
    connect(&window, &TfrmTarify::recalculated, &window, [&] { ++announced; });
    window.findChild<QPushButton*>(QStringLiteral("BitBtn29"))->click();
    QCOMPARE(document.recalculations, 1);
    QCOMPARE(announced, 1);
}

QTEST_MAIN(TestCheckWindow)
#include "test_check_window.moc"
