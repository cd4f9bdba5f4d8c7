#include "app/MAIN.h"
#include "app/WorkWindows.h"
#include "model/document.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

#include <memory>

// The registry of the work windows: each entry's menu item, captions and
// window class, and that the main window's menus and openers follow it.
class TestWorkWindows : public QObject {
    Q_OBJECT
private slots:
    void init() { form_ = new TMainForm; }
    void cleanup() { delete form_; }
    void entries_data();
    void entries();
    void inMenuOrder();
    void dataCheck();

private:
    TMainForm* form_ = nullptr;
};

void TestWorkWindows::entries_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("itemText");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("windowClass");
    QTest::newRow("organisation") << int(WorkWindowId::Organisation) << "ables1"
                                  << "SVEDOBORG1"
                                  << "Сведения об организации"
                                  << "Сведения об организации"
                                  << "TSVED_OB_ORG_CHILD";
    QTest::newRow("parameters") << int(WorkWindowId::Parameters) << "ables1"
                                << "N3"
                                << "Параметры расчета"
                                << "Параметры расчета"
                                << "TForm_SVED_O_RAS";
    QTest::newRow("objects") << int(WorkWindowId::Objects) << "ables1"
                             << "N2"
                             << "Объекты, работы и услуги "
                             << "Объекты, работы и услуги"
                             << "TfrmDOMA";
    QTest::newRow("tariffs") << int(WorkWindowId::Tariffs) << "N4"
                             << "Nfhbas1"
                             << "Тарифы"
                             << "Тарифы"
                             << "TfrmTarify";
    QTest::newRow("profit") << int(WorkWindowId::Profit) << "N4"
                            << "N9"
                            << "Прибыль"
                            << "Прибыль"
                            << "TfrmPribyl";
    QTest::newRow("overhead") << int(WorkWindowId::Overhead) << "N4"
                              << "N7"
                              << "Управление (общеэксплуатационные расходы)"
                              << "Управление (общеэксплуатационные расходы)"
                              << "TfrmUprav";
}

void TestWorkWindows::entries() {
    QFETCH(int, id);
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, itemText);
    QFETCH(QString, caption);
    QFETCH(QString, windowClass);
    const WorkWindow& window = workWindow(WorkWindowId(id));
    QCOMPARE(int(window.id), id);
    QCOMPARE(QLatin1String(window.item), item);
    QCOMPARE(QString::fromUtf8(window.itemText), itemText);
    QCOMPARE(window.caption(), caption);

    // The menu item the main window made from the entry.
    auto* action = form_->findChild<QMenu*>(menu)->findChild<QAction*>(item);
    QVERIFY(action);
    QCOMPARE(action->text(), itemText);

    // A window made by the entry is of its class.
    std::unique_ptr<QWidget> made(window.create(model::sampleDocument()));
    QCOMPARE(made->metaObject()->className(), windowClass.toLatin1());

    // The entry's handler opens the window under its caption; the item does
    // the same, finding it open.
    (form_->*window.click)();
    QCOMPARE(form_->mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = form_->mdiArea()->subWindowList().first();
    QCOMPARE(sub->windowTitle(), caption);
    QCOMPARE(sub->widget()->metaObject()->className(), windowClass.toLatin1());
    action->trigger();
    QCOMPARE(form_->mdiArea()->subWindowList(), QList<QMdiSubWindow*>{sub});
}

// Six entries, each at the place of its id, in the order of the menu items;
// the data check follows them in "Расчеты".
void TestWorkWindows::inMenuOrder() {
    QCOMPARE(workWindows().size(), size_t(6));
    QStringList items;
    for (size_t i = 0; i < workWindows().size(); ++i) {
        QCOMPARE(size_t(workWindows()[i].id), i);
        items << QLatin1String(workWindows()[i].item);
    }
    QStringList menuItems;
    for (const char* menu : {"ables1", "N4"})
        for (QAction* action : form_->findChild<QMenu*>(QLatin1String(menu))->actions())
            menuItems << action->objectName();
    // "Данные" ends with the pay scale, a dialog rather than a work window.
    menuItems.removeOne(QStringLiteral("PayScale1"));
    QCOMPARE(menuItems, items + QStringList{QStringLiteral("N32")});
}

// "Проверка данных" opens its window once; the sample gives no remarks.
void TestWorkWindows::dataCheck() {
    QAction* item = form_->findChild<QAction*>(QStringLiteral("N32"));
    QVERIFY(item);
    item->trigger();
    item->trigger();
    QCOMPARE(form_->mdiArea()->subWindowList().size(), 1);
    QMdiSubWindow* sub = form_->mdiArea()->subWindowList().first();
    QCOMPARE(sub->windowTitle(), QStringLiteral("Проверка данных"));
    QCOMPARE(sub->widget()->metaObject()->className(), "TfrmCheck");
    QCOMPARE(sub->widget()->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Замечаний нет."));
}

QTEST_MAIN(TestWorkWindows)
#include "test_work_windows.moc"
