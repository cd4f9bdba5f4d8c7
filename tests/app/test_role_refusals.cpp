// Each window asks the document about the area of the organisation it edits,
// not about the database as a whole: where a user's role may not change an
// area, what edits it is disabled or refused with the role's sentence before
// anything is typed, and the rest of the window still writes.

#include "app/FundsDialog.h"
#include "app/ImportDialog.h"
#include "model/sample.h"
#include "tests/support/MemoryDocument.h"
#include "toolkit/Desktop.h"
#include "toolkit/StringGrid.h"
#include "windows/calc/payscaledialog.h"
#include "windows/calc/tarify.h"
#include "windows/calc/uprav.h"
#include "windows/input/DOMA.h"
#include "windows/input/SVED_OB_ORG.h"
#include "windows/input/SVED_O_RAS.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using model::Area;

namespace {

const QString roleSentence = QStringLiteral(
    "Ваша роль на сервере — «Инженер». Ей не разрешено изменять данные: цены и нормы статей затрат.");

// The sample, whose one building has a work with cost lines, and a second
// building with none, so that works can be applied to another building.
model::Organisation organisation() {
    model::Organisation o = model::sampleOrganisation();
    model::Building mira;
    mira.id = 7;
    mira.city = QStringLiteral("Тюмень");
    mira.street = QStringLiteral("Мира");
    mira.number = QStringLiteral("5");
    o.buildings.push_back(mira);
    return o;
}

// Remembers what the user was told and asked, and answers every question
// "No", so that nothing is written after a question.
class RecordingDesktop : public Desktop {
public:
    QStringList told;
    QStringList asked;

    QMessageBox::StandardButton question(QWidget*, const QString&, const QString& text) override {
        asked << text;
        return QMessageBox::No;
    }
    void message(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
        told << text;
    }
    void notify(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
        told << text;
    }
};

// Cancels every dialog that opens while `action` runs, modal or not, and
// returns their object names.
QStringList cancellingDialogs(const std::function<void()>& action) {
    QStringList opened;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened << dialog->objectName();
            dialog->reject();
        }
    });
    closer.start();
    action();
    closer.stop();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) {
            opened << dialog->objectName();
            dialog->reject();
        }
    return opened;
}

QTreeWidgetItem* leaf(QTreeWidget* tree, const QString& text) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text && (*it)->childCount() == 0)
            return *it;
    return nullptr;
}

// The objects window on the sample building, its periodic works' tab on
// view with the sample work chosen.
std::unique_ptr<QWidget> objectsWindow(model::Document& document) {
    auto form = std::make_unique<TfrmDOMA>(document);
    form->show();
    form->TreeView1->setCurrentItem(leaf(form->TreeView1, QStringLiteral("Ленина, 100")));
    form->PageControl1->setCurrentIndex(1);
    form->StringGrid2->selectCellAt(1, 1);
    return form;
}

enum class Window { Objects, Tariffs, Management, Particulars, Parameters, Funds, PayScale };

std::unique_ptr<QWidget> openWindow(Window window, model::Document& document) {
    std::unique_ptr<QWidget> opened;
    switch (window) {
    case Window::Objects:
        return objectsWindow(document);
    case Window::Tariffs:
        opened = std::make_unique<TfrmTarify>(document);
        break;
    case Window::Management:
        opened = std::make_unique<TfrmUprav>(document);
        break;
    case Window::Particulars:
        opened = std::make_unique<TSVED_OB_ORG_CHILD>(document);
        break;
    case Window::Parameters:
        opened = std::make_unique<TForm_SVED_O_RAS>(document);
        break;
    case Window::Funds:
        opened = std::make_unique<FundsDialog>(document);
        break;
    case Window::PayScale:
        opened = std::make_unique<PayScaleDialog>(nullptr, document);
        break;
    }
    opened->show();
    return opened;
}

// The "OK" of a window that shows the refusal in a note under its fields.
QPushButton* okButton(Window window, QWidget* form) {
    switch (window) {
    case Window::Funds:
        return form->findChild<QPushButton*>(QStringLiteral("FundsOk"));
    case Window::PayScale:
        return static_cast<PayScaleDialog*>(form)->ok;
    default:
        return form->findChild<QPushButton*>(QStringLiteral("Button1"));
    }
}

} // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(model::Area)

class TestRoleRefusals : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void buttonsRefuseBeforeAnythingIsTyped_data();
    void buttonsRefuseBeforeAnythingIsTyped();
    void importAsksAboutBuildings();
    void okIsDisabledWithTheReason_data();
    void okIsDisabledWithTheReason();
    void engineerChangesBuildingsAndWorks();
    void pictures();

private:
    RecordingDesktop desktop_;
    Desktop* previous_ = nullptr;
};

void TestRoleRefusals::init() {
    desktop_.told.clear();
    desktop_.asked.clear();
    previous_ = setDesktop(&desktop_);
}

void TestRoleRefusals::cleanup() {
    setDesktop(previous_);
}

void TestRoleRefusals::buttonsRefuseBeforeAnythingIsTyped_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Area>("refused");
    QTest::addColumn<bool>("refuses");
    struct Row {
        const char* name;
        Window window;
        const char* button;
        Area refused;
        bool refuses;
    };
    const Window objects = Window::Objects;
    const Row rows[] = {
        {"add building, buildings refused", objects, "Button2", Area::Buildings, true},
        {"add building, works refused", objects, "Button2", Area::Works, false},
        {"change address, buildings refused", objects, "BitBtn24", Area::Buildings, true},
        {"change address, cost lines refused", objects, "BitBtn24", Area::CostLines, false},
        {"characteristics, buildings refused", objects, "BitBtn3", Area::Buildings, true},
        {"characteristics, works refused", objects, "BitBtn3", Area::Works, false},
        {"clear characteristics, buildings refused", objects, "BitBtn4", Area::Buildings, true},
        // A copy carries the building's works and their cost lines.
        {"copy building, works refused", objects, "BitBtn2", Area::Works, true},
        {"copy building, cost lines refused", objects, "BitBtn2", Area::CostLines, true},
        {"copy building, parameters refused", objects, "BitBtn2", Area::Parameters, false},
        {"delete building, cost lines refused", objects, "SpeedButton2", Area::CostLines, true},
        {"delete building, particulars refused", objects, "SpeedButton2", Area::Particulars, false},
        {"add work, works refused", objects, "BitBtn7", Area::Works, true},
        {"add work, cost lines refused", objects, "BitBtn7", Area::CostLines, false},
        {"change work, works refused", objects, "BitBtn8", Area::Works, true},
        // The work's own row only: its cost lines are written as they were.
        {"change work, cost lines refused", objects, "BitBtn8", Area::CostLines, false},
        {"delete work, works refused", objects, "BitBtn6", Area::Works, true},
        {"delete work with lines, cost lines refused", objects, "BitBtn6", Area::CostLines, true},
        {"delete work, buildings refused", objects, "BitBtn6", Area::Buildings, false},
        {"apply works, works refused", objects, "ApplyToBuildings", Area::Works, true},
        {"apply works, cost lines refused", objects, "ApplyToBuildings", Area::CostLines, true},
        {"apply works, buildings refused", objects, "ApplyToBuildings", Area::Buildings, false},
        {"add wage line, cost lines refused", Window::Tariffs, "BitBtn7", Area::CostLines, true},
        {"add wage line, works refused", Window::Tariffs, "BitBtn7", Area::Works, false},
        {"change material line, cost lines refused", Window::Tariffs, "BitBtn9", Area::CostLines,
         true},
        {"delete wage line, cost lines refused", Window::Tariffs, "BitBtn6", Area::CostLines, true},
        {"management wage line, cost lines refused", Window::Management, "BitBtn7", Area::CostLines,
         true},
        {"management wage line, buildings refused", Window::Management, "BitBtn7", Area::Buildings,
         false},
        {"management expense line, cost lines refused", Window::Management, "BitBtn36",
         Area::CostLines, true},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.window << QString::fromLatin1(row.button) << row.refused
                                << row.refuses;
}

// A refused button tells the role's sentence and nothing else: no question,
// no dialog, no commit. An allowed one goes on to its dialog or question.
void TestRoleRefusals::buttonsRefuseBeforeAnythingIsTyped() {
    QFETCH(Window, window);
    QFETCH(QString, button);
    QFETCH(Area, refused);
    QFETCH(bool, refuses);
    MemoryDocument document(organisation());
    document.refuse(refused, roleSentence);
    const std::unique_ptr<QWidget> form = openWindow(window, document);
    auto* pressed = form->findChild<QAbstractButton*>(button);
    QVERIFY(pressed);
    QVERIFY(pressed->isEnabled());

    const QStringList dialogs = cancellingDialogs([pressed] { pressed->click(); });

    if (refuses) {
        QCOMPARE(desktop_.told, QStringList(roleSentence));
        QVERIFY(desktop_.asked.isEmpty());
        QCOMPARE(dialogs, QStringList());
    } else {
        QVERIFY(!desktop_.told.contains(roleSentence));
        QVERIFY2(!dialogs.isEmpty() || !desktop_.asked.isEmpty(),
                 qPrintable(desktop_.told.join(QLatin1Char('\n'))));
    }
    QCOMPARE(document.commits, 0);
}

// Importing buildings is refused before the file is asked for when the role
// may not change buildings, and asks for it when only prices are refused.
void TestRoleRefusals::importAsksAboutBuildings() {
    MemoryDocument noBuildings(organisation());
    noBuildings.refuse(Area::Buildings, roleSentence);
    QCOMPARE(cancellingDialogs([&noBuildings] { importBuildings(noBuildings, nullptr); }),
             QStringList());
    QCOMPARE(desktop_.told, QStringList(roleSentence));

    desktop_.told.clear();
    MemoryDocument noPrices(organisation());
    noPrices.refuse(Area::CostLines, roleSentence);
    QCOMPARE(cancellingDialogs([&noPrices] { importBuildings(noPrices, nullptr); }),
             QStringList(QStringLiteral("ImportFileDialog")));
    QCOMPARE(desktop_.told, QStringList());
}

void TestRoleRefusals::okIsDisabledWithTheReason_data() {
    QTest::addColumn<Window>("window");
    QTest::addColumn<Area>("refused");
    QTest::addColumn<bool>("refuses");
    QTest::newRow("particulars, particulars refused")
        << Window::Particulars << Area::Particulars << true;
    QTest::newRow("particulars, parameters refused")
        << Window::Particulars << Area::Parameters << false;
    QTest::newRow("parameters, parameters refused")
        << Window::Parameters << Area::Parameters << true;
    QTest::newRow("parameters, particulars refused")
        << Window::Parameters << Area::Particulars << false;
    QTest::newRow("funds, funds refused") << Window::Funds << Area::Funds << true;
    QTest::newRow("funds, pay scale refused") << Window::Funds << Area::PayScale << false;
    QTest::newRow("pay scale, pay scale refused") << Window::PayScale << Area::PayScale << true;
    QTest::newRow("pay scale, funds refused") << Window::PayScale << Area::Funds << false;
}

// The windows that show a read-only file's reason under their fields show
// the role's sentence there too, whole, with "OK" disabled; another area's
// refusal leaves them as they are.
void TestRoleRefusals::okIsDisabledWithTheReason() {
    QFETCH(Window, window);
    QFETCH(Area, refused);
    QFETCH(bool, refuses);
    MemoryDocument document(organisation());
    document.refuse(refused, roleSentence);
    const std::unique_ptr<QWidget> form = openWindow(window, document);
    QPushButton* ok = okButton(window, form.get());
    QVERIFY(ok);
    QCOMPARE(ok->isEnabled(), !refuses);
    auto* note = form->findChild<QLabel*>(QStringLiteral("ReadOnlyNote"));
    if (refuses) {
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), roleSentence);
        // All of it is seen, not cut off at the note's edge.
        QVERIFY(note->heightForWidth(note->width()) <= note->height());
    } else {
        QVERIFY(!note || !note->isVisible());
    }
}

// An engineer's role refuses everything but buildings and works: a building
// is still added and a work's name and volume still changed, its cost lines
// left as they were.
void TestRoleRefusals::engineerChangesBuildingsAndWorks() {
    MemoryDocument document(organisation());
    for (Area area :
         {Area::Particulars, Area::Parameters, Area::CostLines, Area::Funds, Area::PayScale})
        document.refuse(area, roleSentence);
    const std::unique_ptr<QWidget> form = objectsWindow(document);
    auto answer = [](const QList<QPair<QString, QString>>& fields) {
        QTimer::singleShot(0, qApp, [fields] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            for (const auto& [name, text] : fields)
                dialog->findChild<QLineEdit*>(name)->setText(text);
            dialog->accept();
        });
    };

    answer({{"City", "Тюмень"}, {"Street", "Ямская"}, {"Number", "3"}});
    form->findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
    QCOMPARE(document.commits, 1);
    QCOMPARE(document.organisation().buildings.back().street, QStringLiteral("Ямская"));

    auto* objects = static_cast<TfrmDOMA*>(form.get());
    objects->TreeView1->setCurrentItem(leaf(objects->TreeView1, QStringLiteral("Ленина, 100")));
    objects->StringGrid2->selectCellAt(1, 1);
    const model::CostLines linesBefore = document.organisation().buildings[0].works[0].costs;
    answer({{"Name", "Мытье лестниц"}, {"Volume", "2500"}});
    form->findChild<QAbstractButton*>(QStringLiteral("BitBtn8"))->click();
    QCOMPARE(document.commits, 2);
    QCOMPARE(document.lastChange.part, model::Change::Work);
    const model::Work& changed = document.organisation().buildings[0].works[0];
    QCOMPARE(changed.name, QStringLiteral("Мытье лестниц"));
    QCOMPARE(changed.volume, 2500.0);
    QVERIFY(changed.costs == linesBefore);
    QCOMPARE(desktop_.told, QStringList());
}

// Pictures of a refusal as the user meets it, saved when ZHILMER_SCREENSHOTS
// names a folder: the objects window with the message its delete button
// shows, the particulars and parameters windows and the funds dialog with
// their notes.
void TestRoleRefusals::pictures() {
    const QString folder = qEnvironmentVariable("ZHILMER_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("ZHILMER_SCREENSHOTS names no folder");
    Desktop shown;
    setDesktop(&shown);
    MemoryDocument document(organisation());
    document.refuse(Area::CostLines, roleSentence);
    document.refuse(Area::Particulars, roleSentence);
    document.refuse(Area::Funds, roleSentence);
    document.refuse(Area::Parameters, roleSentence);
    const std::unique_ptr<QWidget> objects = objectsWindow(document);
    QString boxText;
    QTimer::singleShot(0, qApp, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        boxText = box->text();
        objects->grab().save(folder + QStringLiteral("/roles-objects.png"));
        box->grab().save(folder + QStringLiteral("/roles-objects-message.png"));
        box->accept();
    });
    objects->findChild<QAbstractButton*>(QStringLiteral("BitBtn6"))->click();
    QCOMPARE(boxText, roleSentence);

    const std::pair<Window, const char*> withNotes[] = {{Window::Particulars, "particulars"},
                                                        {Window::Parameters, "parameters"},
                                                        {Window::Funds, "funds"}};
    for (const auto& [window, name] : withNotes)
        openWindow(window, document)
            ->grab()
            .save(folder + QStringLiteral("/roles-%1.png").arg(QLatin1String(name)));
    QCOMPARE(document.commits, 0);
}

QTEST_MAIN(TestRoleRefusals)
#include "test_role_refusals.moc"
