/*
 * Tests the objects window (TfrmDOMA): each case opens it through the main window's CreateDOMA
 * command and checks what it shows: layout, tool buttons and their pictures, the sample building's
 * grids and address fields, that clicking changes nothing, and that it opens only once.
 * InputWindowTest's init and cleanup give every case its own main window and answering desktop, so
 * no state carries over between cases. The helpers in the anonymous namespace read a grid by row
 * or column and flatten everything a user could see into a list, which nothingReacts compares
 * before and after its clicks.
 */
#include "InputWindows.h"

#include "toolkit/StringGrid.h"
#include "windows/input/DOMA.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

// The caption the fixture finds the opened sub-window by; the match against the sub-window title
// is exact, so any other title makes open() return nullptr.
const QString caption = workWindow(WorkWindowId::Objects).caption();
// The address each of the six address fields must show; TreeView1 shows the same building split
// into city, street and house.
const QString address = QStringLiteral("Тюмень, Ленина, 100");

// The buttons by the role of their picture.
const std::pair<const char*, QStringList> pictureRoles[] = {
    {"add object", {"Button2"}},
    {"change", {"BitBtn24", "BitBtn3", "BitBtn8", "BitBtn9", "BitBtn12", "BitBtn15", "BitBtn18"}},
    {"copy", {"BitBtn2"}},
    {"delete",
     {"SpeedButton2", "BitBtn4", "BitBtn6", "BitBtn5", "BitBtn11", "BitBtn14", "BitBtn17"}},
    {"refresh", {"BitBtn1", "BitBtn20", "BitBtn21", "BitBtn22", "BitBtn23"}},
    {"add", {"BitBtn7", "BitBtn10", "BitBtn13", "BitBtn16", "BitBtn19"}},
};

// One expected tool button: its object name, the object name of the panel it sits on, its position
// inside that panel and its tooltip; the size is always checked as 33 by 33.
struct Button {
    const char* name;
    const char* parent;
    int left;
    int top;
    const char* hint;
};
// Twenty-six buttons, as many as pictureRoles lists. toolButtons also compares this count with
// every button whose name is letters followed by digits, so any extra named button fails it.
// Within a panel the left edges step by 33, the button width, so neighbours touch.
const Button buttons[] = {
    {"Button2", "Panel1", 3, 3, "Добавить новый объект"},
    {"BitBtn24", "Panel1", 36, 3, "Изменить адрес объекта"},
    {"BitBtn2", "Panel1", 69, 3, "Копировать объект"},
    {"SpeedButton2", "Panel1", 102, 3, "Удалить объект"},
    {"BitBtn1", "Panel1", 135, 3, "Обновить дерево объектов"},
    {"BitBtn3", "Panel2", 0, 0, "Добавить или изменить сведения об объекте"},
    {"BitBtn4", "Panel2", 33, 0, "Очистить сведения об объекте"},
    {"BitBtn7", "Panel3", 0, 0, "Добавить"},
    {"BitBtn8", "Panel3", 33, 0, "Изменить"},
    {"BitBtn6", "Panel3", 66, 0, "Удалить"},
    {"BitBtn20", "Panel3", 99, 0, "Обновить дерево групп"},
    {"BitBtn10", "Panel4", 0, 0, "Добавить"},
    {"BitBtn9", "Panel4", 33, 0, "Изменить"},
    {"BitBtn5", "Panel4", 66, 0, "Удалить"},
    {"BitBtn21", "Panel4", 99, 0, "Обновить дерево групп"},
    {"BitBtn13", "Panel5", 0, 0, "Добавить"},
    {"BitBtn12", "Panel5", 33, 0, "Изменить"},
    {"BitBtn11", "Panel5", 66, 0, "Удалить"},
    {"BitBtn22", "Panel5", 99, 0, "Обновить дерево групп"},
    {"BitBtn16", "Panel6", 0, 0, "Добавить"},
    {"BitBtn15", "Panel6", 33, 0, "Изменить"},
    {"BitBtn14", "Panel6", 66, 0, "Удалить"},
    {"BitBtn23", "Panel6", 99, 0, "Обновить дерево групп"},
    {"BitBtn19", "Panel7", 0, 0, "Добавить"},
    {"BitBtn18", "Panel7", 33, 0, "Изменить"},
    {"BitBtn17", "Panel7", 66, 0, "Удалить"},
};

// Row 0 of StringGrid3, StringGrid4 and StringGrid5, one heading per column of their seven.
const QStringList repairHeadings{"ID",
                                 "Наименование",
                                 "Ед.изм.",
                                 "Годовой объем работы/услуги",
                                 "Норма времени на ед.изм. (чел.час)",
                                 "Среднегодовые затраты (чел.час)",
                                 "Примечание"};

// cell takes the column first and the row second; every row is read, heading row 0 included.
QStringList column(StringGrid* grid, int col) {
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts.append(grid->cell(col, r));
    return texts;
}

// Reads every column of row r, column 0 included even where that column is hidden.
QStringList row(StringGrid* grid, int r) {
    QStringList texts;
    for (int c = 0; c < grid->colCount(); ++c)
        texts.append(grid->cell(c, r));
    return texts;
}

// The form's controls of a kind in the order of their names: switching tabs
// reorders a window's children.
template <class T> QList<T*> byName(QWidget* form) {
    // The pattern keeps only names made of letters then digits, such as "Edit2"; unnamed children
    // and names with underscores or without a trailing number are left out.
    QList<T*> found = form->findChildren<T*>(QRegularExpression(QStringLiteral("^[A-Za-z]+\\d+$")));
    // The order is by string, so "BitBtn10" comes before "BitBtn2"; it only has to be the same for
    // two snapshots of one window.
    std::sort(found.begin(), found.end(),
              [](T* a, T* b) { return a->objectName() < b->objectName(); });
    return found;
}

// Everything a user could see change: cells, column widths, row heights,
// field texts, filter lists and the tab on view.
QStringList snapshot(TfrmDOMA* form) {
    // A flat list, so two snapshots compare with one QCOMPARE; object names are put in to show
    // where a mismatch lies.
    QStringList state;
    for (StringGrid* grid : byName<StringGrid>(form)) {
        state << grid->objectName();
        // For each column its cell texts, then its width.
        for (int c = 0; c < grid->colCount(); ++c)
            state << column(grid, c) << QString::number(grid->colWidth(c));
        for (int r = 0; r < grid->rowCount(); ++r)
            state << QString::number(grid->rowHeight(r));
    }
    for (QLineEdit* edit : byName<QLineEdit>(form))
        state << edit->objectName() << edit->text();
    for (QComboBox* box : byName<QComboBox>(form))
        state << box->objectName() << QString::number(box->count());
    for (QTreeWidget* tree : byName<QTreeWidget>(form))
        state << tree->objectName() << QString::number(tree->topLevelItemCount());
    // The current page goes in last; nothingReacts relies on that position to drop it once its
    // filter loop has switched tabs.
    state << QString::number(form->PageControl1->currentIndex());
    return state;
}

} // namespace

// Each private slot is one test case; the fixture it uses is created before and deleted after it
// by InputWindowTest.
class TestDOMA : public InputWindowTest {
    Q_OBJECT
private slots:
    void opensWithTheSampleBuilding();
    void placesItsControls();
    void addressFieldsReadTheBuilding();
    void toolButtons();
    void sixPictures();
    void generalInformationShowsItsIdRow();
    void worksGridsHideTheirIdColumn();
    void repairGridsAreIdentical();
    void periodicServicingFiguresAgree();
    void nothingReacts();
    void opensOnce();

private:
    // Runs the menu command and looks the window up by caption; on a second call the command
    // brings back the window already open, as opensOnce checks.
    TfrmDOMA* open() { return fixture->open<TfrmDOMA>(&TMainForm::CreateDOMA, caption); }
};

void TestDOMA::opensWithTheSampleBuilding() {
    TfrmDOMA* form = open();
    QVERIFY(form);
    fixture->screenshot(QStringLiteral("DOMA-1"));
    QCOMPARE(form->objectName(), QStringLiteral("frmDOMA"));
    QCOMPARE(form->size(), QSize(621, 388));
    QCOMPARE(form->font().pixelSize(), 11);

    // The building tree nests city, street and house; the street's text carries its number of
    // houses in parentheses, here 1.
    QTreeWidget* tree = form->TreeView1;
    QCOMPARE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* city = tree->topLevelItem(0);
    QCOMPARE(city->text(0), QStringLiteral("Тюмень"));
    QCOMPARE(city->childCount(), 1);
    QTreeWidgetItem* street = city->child(0);
    QCOMPARE(street->text(0), QStringLiteral("Ленина (1)"));
    QCOMPARE(street->childCount(), 1);
    QCOMPARE(street->child(0)->text(0), QStringLiteral("Ленина, 100"));
    QCOMPARE(street->child(0)->childCount(), 0);
    QCOMPARE(tree->indentation(), 19);
    QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);

    QTabWidget* pages = form->PageControl1;
    const QStringList captions{"Общие сведения",
                               "Содержание (периодическое обслуживание)",
                               "Содержание (мелкий ремонт)",
                               "Текущий ремонт",
                               "Капитальный ремонт",
                               "Коммунальные услуги"};
    // Tab i must hold the page named TabSheet i+1, so the tab numbers used by the other cases are
    // one less than the page names.
    QCOMPARE(pages->count(), captions.size());
    for (int i = 0; i < pages->count(); ++i) {
        QCOMPARE(pages->tabText(i), captions[i]);
        QCOMPARE(pages->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
    }
    QCOMPARE(pages->currentIndex(), 0);

    QCOMPARE(form->TreeView2->topLevelItemCount(), 1);
    QCOMPARE(form->TreeView2->topLevelItem(0)->text(0),
             QStringLiteral("Уборка мест общего пользования"));
    QVERIFY(form->TreeView2->isSortingEnabled());
    for (QTreeWidget* empty : {form->TreeView3, form->TreeView4, form->TreeView5})
        QCOMPARE(empty->topLevelItemCount(), 0);

    for (QComboBox* filter : {form->ComboBox1, form->ComboBox2, form->ComboBox3, form->ComboBox4}) {
        QVERIFY(filter->isEditable());
        QCOMPARE(filter->count(), 0);
        QCOMPARE(filter->currentText(), QStringLiteral("Фильтр по наименованию работ"));
    }
    // Visits the remaining tabs so each gets a screenshot; the tab switch happens even when no
    // screenshot folder is set.
    for (int i = 1; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        fixture->screenshot(QStringLiteral("DOMA-%1").arg(i + 1));
    }
}

void TestDOMA::placesItsControls() {
    TfrmDOMA* form = open();
    const std::pair<const char*, QRect> places[] = {
        {"Panel1", {0, 0, 620, 41}},
        {"TreeView1", {0, 47, 168, 333}},
        {"PageControl1", {167, 47, 453, 336}},
    };
    for (const auto& [name, place] : places)
        QCOMPARE(child<QWidget>(form, name)->geometry(), place);

    // On the pages, sizes follow the page's actual client area by their
    // anchors; places and fixed sizes hold.
    for (int tab = 1; tab <= 6; ++tab) {
        // Panel2 to Panel7 head TabSheet1 to TabSheet6, one panel per page.
        auto* panel = child<QFrame>(form, QStringLiteral("Panel%1").arg(tab + 1));
        QCOMPARE(panel->pos(), QPoint(0, 0));
        QCOMPARE(panel->height(), 33);
        QCOMPARE(panel->parentWidget()->objectName(), QStringLiteral("TabSheet%1").arg(tab));
    }
    for (int tree = 2; tree <= 5; ++tree) {
        auto* groups = child<QTreeWidget>(form, QStringLiteral("TreeView%1").arg(tree));
        QCOMPARE(groups->pos(), QPoint(3, 42));
        QCOMPARE(groups->width(), 151);
    }
    // StringGrid2 to StringGrid4 sit right of the group trees of their pages at x 160; StringGrid1
    // and StringGrid6 start at x 3 on pages without such a tree.
    const std::pair<const char*, QPoint> grids[] = {
        {"StringGrid1", {3, 40}},   {"StringGrid2", {160, 42}}, {"StringGrid3", {160, 42}},
        {"StringGrid4", {160, 42}}, {"StringGrid5", {160, 40}}, {"StringGrid6", {3, 40}},
    };
    for (const auto& [name, at] : grids)
        QCOMPARE(child<QWidget>(form, name)->pos(), at);

    // Widening the window widens the tool bar, the tab area and the address
    // fields, and brings the address fields of tabs 2 to 5 into view: they
    // keep their distance to the panel's right edge, which lies left of
    // their own.
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    // A growth of 300 by 100 must reach the anchored controls in full: Panel1 goes from 620 to 920
    // wide, TreeView1 from 333 to 433 tall and PageControl1 from 453 by 336 to 753 by 436.
    sub->resize(sub->size() + QSize(300, 100));
    QCOMPARE(form->Panel1->width(), 920);
    QCOMPARE(form->TreeView1->height(), 433);
    QCOMPARE(form->PageControl1->size(), QSize(753, 436));
    form->PageControl1->setCurrentIndex(1);
    // Edit2 keeps its left edge at 448. Its right edge is x plus width, 448 + 198 = 646, which
    // passes the panel's 439 by 207 pixels, and that margin of -207 is what the next comparison
    // expects after the resize.
    QCOMPARE(form->Edit2->x(), 448);
    QCOMPARE(form->Edit2->parentWidget()->width() - form->Edit2->geometry().right() - 1,
             439 - (448 + 198));
    QVERIFY(form->Edit2->x() < form->Edit2->parentWidget()->width());
}

// All six fields are disabled, so setFocus gives none of them focus; only the x of each expected
// rectangle is compared.
void TestDOMA::addressFieldsReadTheBuilding() {
    TfrmDOMA* form = open();
    const std::pair<QLineEdit*, QRect> fields[] = {
        {form->Edit1, {78, 6, 351, 21}},  {form->Edit2, {448, 6, 198, 21}},
        {form->Edit3, {448, 6, 198, 21}}, {form->Edit4, {448, 6, 198, 21}},
        {form->Edit5, {448, 6, 198, 21}}, {form->Edit6, {117, 6, 312, 21}},
    };
    for (const auto& [edit, place] : fields) {
        QCOMPARE(edit->text(), address);
        QVERIFY(!edit->isEnabled());
        QCOMPARE(edit->x(), place.x());
        edit->setFocus();
        QVERIFY(!edit->hasFocus());
    }
}

// SpeedButton2 must be the only button that takes no focus; every button shows a 24 by 24 icon.
void TestDOMA::toolButtons() {
    TfrmDOMA* form = open();
    QCOMPARE(byName<QAbstractButton>(form).size(), int(std::size(buttons)));
    for (const Button& b : buttons) {
        auto* button = child<QAbstractButton>(form, b.name);
        QVERIFY(button);
        QCOMPARE(button->parentWidget()->objectName(), QLatin1String(b.parent));
        QCOMPARE(button->geometry(), QRect(b.left, b.top, 33, 33));
        QCOMPARE(button->toolTip(), QString::fromUtf8(b.hint));
        QCOMPARE(button->iconSize(), QSize(24, 24));
        const bool speed = QLatin1String(b.name) == QLatin1String("SpeedButton2");
        QCOMPARE(button->focusPolicy() == Qt::NoFocus, speed);
    }
}

// Within each role every button must show the same picture as the first, and that picture must
// differ from those of all earlier roles, which makes six distinct pictures for the 26 buttons.
void TestDOMA::sixPictures() {
    TfrmDOMA* form = open();
    QList<QImage> pictures;
    for (const auto& [role, names] : pictureRoles) {
        const QImage first =
            child<QAbstractButton>(form, names[0])->icon().pixmap(24, 24).toImage();
        QCOMPARE(first.size(), QSize(24, 24));
        for (const QString& name : names)
            QVERIFY2(child<QAbstractButton>(form, name)->icon().pixmap(24, 24).toImage() == first,
                     qPrintable(name));
        for (const QImage& other : pictures)
            QVERIFY2(other != first, role);
        pictures.append(first);
    }
}

// Thirteen rows: the heading, eleven parameters and the service ID row at index 12, all with every
// column visible.
void TestDOMA::generalInformationShowsItsIdRow() {
    StringGrid* grid = open()->StringGrid1;
    QCOMPARE(grid->colCount(), 3);
    QCOMPARE(grid->rowCount(), 13);
    QCOMPARE(row(grid, 0), (QStringList{"Параметр", "Ед.изм.", "Значение"}));
    QCOMPARE(row(grid, 1),
             (QStringList{"Категория объекта недвижимости", " - ", "офисный центр кат. В"}));
    QCOMPARE(column(grid, 2), (QStringList{"Значение", "офисный центр кат. В", "3", "10", "12", "8",
                                           "6", "240", "10500", "245", "234", "10734", "1"}));
    // The rows the tariffs depend on say what the file holds: flats, their
    // area, residents and the non-residential area; their sum is the divisor.
    const QStringList rows[] = {
        {"Квартиры", "ед.", "240"},
        {"Площадь жилых помещений (общая площадь квартир)", "кв.м.", "10500"},
        {"Количество проживающих", "чел.", "245"},
        {"Площадь нежилых помещений", "кв.м.", "234"},
        {"Общая площадь помещений", "кв.м.", "10734"},
    };
    for (int i = 0; i < int(std::size(rows)); ++i)
        QCOMPARE(row(grid, 7 + i), rows[i]);
    QCOMPARE(row(grid, 12), (QStringList{"ID (служебный параметр)", "комм.", "1"}));
    for (int c = 0; c < grid->colCount(); ++c)
        QVERIFY(!grid->isColumnHidden(c));
    // Column 0 must be wider than its longest label, the ID row's text.
    QVERIFY(grid->colWidth(0) > grid->textWidth(QStringLiteral("ID (служебный параметр)")));
    QVERIFY(grid->options().testFlag(StringGrid::RowSizing));
    QVERIFY(grid->options().testFlag(StringGrid::TabMovesCell));
}

// The five work grids with their column counts: column 0 holds the ID, hidden with width -1, and
// every other column is at least its heading text plus 5 pixels wide, with all rows 16 pixels
// tall.
void TestDOMA::worksGridsHideTheirIdColumn() {
    TfrmDOMA* form = open();
    const std::pair<StringGrid*, int> grids[] = {
        {form->StringGrid2, 11}, {form->StringGrid3, 7}, {form->StringGrid4, 7},
        {form->StringGrid5, 7},  {form->StringGrid6, 4},
    };
    for (const auto& [grid, cols] : grids) {
        QCOMPARE(grid->colCount(), cols);
        QCOMPARE(grid->cell(0, 0), QStringLiteral("ID"));
        QCOMPARE(grid->colWidth(0), -1);
        QVERIFY(grid->isColumnHidden(0));
        QCOMPARE(grid->fixedRows(), 1);
        for (int c = 1; c < cols; ++c) {
            QVERIFY(!grid->isColumnHidden(c));
            QVERIFY(grid->colWidth(c) >= grid->textWidth(grid->cell(c, 0)) + 5);
        }
        for (int r = 0; r < grid->rowCount(); ++r)
            QCOMPARE(grid->rowHeight(r), 16);
        // Only StringGrid2 lets Tab move between cells; all five allow column sizing and range
        // selection.
        const bool tabMoves = grid == form->StringGrid2;
        QCOMPARE(grid->options().testFlag(StringGrid::TabMovesCell), tabMoves);
        QVERIFY(grid->options().testFlag(StringGrid::ColSizing));
        QVERIFY(grid->options().testFlag(StringGrid::RangeSelect));
    }
    QCOMPARE(row(form->StringGrid6, 0),
             (QStringList{"ID", "Наименование", "Сумма, руб/год", "Примечание"}));
    // StringGrid6 has its heading row and one empty row.
    QCOMPARE(form->StringGrid6->rowCount(), 2);
    QCOMPARE(row(form->StringGrid6, 1), QStringList(4, QString()));
}

// Each repair grid has its heading and three empty rows, and all share StringGrid3's column
// widths; the first pass compares StringGrid3 with itself.
void TestDOMA::repairGridsAreIdentical() {
    TfrmDOMA* form = open();
    for (StringGrid* grid : {form->StringGrid3, form->StringGrid4, form->StringGrid5}) {
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(row(grid, 0), repairHeadings);
        for (int r = 1; r < 4; ++r)
            QCOMPARE(row(grid, r), QStringList(7, QString()));
        for (int c = 0; c < 7; ++c)
            QCOMPARE(grid->colWidth(c), form->StringGrid3->colWidth(c));
    }
}

// The sample row must be consistent: repetitions are days times norm, 365 * 2 = 730, and the
// labour is volume times repetitions times time norm, 500 * 730 * 0.02 = 7300.
void TestDOMA::periodicServicingFiguresAgree() {
    StringGrid* grid = open()->StringGrid2;
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(
        row(grid, 0),
        (QStringList{"ID", "Наименование", "Ед.изм.", "Объем",
                     "Кол-во дней данной работы/услуги в году", "Периодичность выполнения (период)",
                     "Периодичность выполнения (норма)", "Повторяемость в течение года (раз)",
                     "Норма времени на ед.изм. (чел.час)",
                     "Затраты времени на весь объем (чел.час)", "Примечание"}));
    QCOMPARE(row(grid, 1),
             (QStringList{"1", "Мытье вестибюля, лестничных площадок и маршей, коридоров", "кв.м.",
                          "500", "365", "раз в сутки", "2", "730", "0.02", "7300", ""}));

    // A cell that is not a number warns and yields 0, so the comparisons below fail instead of
    // passing on garbage.
    auto number = [grid](int col) {
        bool ok = false;
        const double value = grid->cell(col, 1).toDouble(&ok);
        if (!ok)
            qWarning("not a number in column %d", col);
        return value;
    };
    const double volume = number(3), days = number(4), norm = number(6), repetitions = number(7),
                 timeNorm = number(8), labour = number(9);
    QCOMPARE(repetitions, days * norm);
    // 0.02 has no exact binary value, so both sides are scaled by 100 and rounded to whole
    // hundredths before comparing.
    QCOMPARE(qRound64(labour * 100), qRound64(volume * repetitions * timeNorm * 100));
}

// Clicks every tree item, every button on every page and every tool bar button, then types into
// each filter; none of this may change the snapshot, ask a question or open another window.
void TestDOMA::nothingReacts() {
    TfrmDOMA* form = open();
    const QStringList before = snapshot(form);

    for (QTreeWidget* tree : form->findChildren<QTreeWidget*>()) {
        // TreeView1 sits outside the tabs; the other trees are only clickable once their page is
        // current.
        if (tree != form->TreeView1)
            form->PageControl1->setCurrentWidget(tree->parentWidget());
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            tree->scrollToItem(*it);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              tree->visualItemRect(*it).center());
            QCOMPARE(tree->currentItem(), *it);
        }
    }
    // Pages are visited from last to first so the loop ends on page 0, the page open before the
    // clicks, and the snapshot's last entry still matches.
    for (int tab = form->PageControl1->count() - 1; tab >= 0; --tab) {
        form->PageControl1->setCurrentIndex(tab);
        for (QAbstractButton* button :
             form->PageControl1->widget(tab)->findChildren<QAbstractButton*>())
            QTest::mouseClick(button, Qt::LeftButton);
    }
    for (QAbstractButton* button : form->Panel1->findChildren<QAbstractButton*>())
        QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(snapshot(form), before);

    // ComboBox1 to ComboBox4 sit on pages 1 to 4; Return must leave the typed text in place and
    // add no entry to the list.
    for (int tab = 1; tab <= 4; ++tab) {
        form->PageControl1->setCurrentIndex(tab);
        auto* filter = child<QComboBox>(form, QStringLiteral("ComboBox%1").arg(tab));
        filter->clearEditText();
        QTest::keyClicks(filter->lineEdit(), QStringLiteral("xyz"));
        QTest::keyClick(filter->lineEdit(), Qt::Key_Return);
        QCOMPARE(filter->currentText(), QStringLiteral("xyz"));
        QCOMPARE(filter->count(), 0);
    }
    // The loop leaves page 4 current, so the page index at the end of the snapshot is left out of
    // this comparison.
    QCOMPARE(snapshot(form).mid(0, before.size() - 1), before.mid(0, before.size() - 1));
    QVERIFY(fixture->desktop.asked.isEmpty());
    QCOMPARE(fixture->subWindows().size(), 1);
}

// A second open must return the same window with its changed column width; after closing, a new
// window must come up with default widths and the address again.
void TestDOMA::opensOnce() {
    QPointer<TfrmDOMA> form = open();
    form->StringGrid1->setColWidth(1, 200);
    QCOMPARE(open(), form.data());
    QCOMPARE(fixture->subWindows().size(), 1);
    QCOMPARE(form->StringGrid1->colWidth(1), 200);

    form->parentWidget()->close();
    // The window may only be deleted once events are processed, so the check is retried until the
    // pointer clears.
    QTRY_VERIFY(form.isNull());
    TfrmDOMA* fresh = open();
    QVERIFY(fresh->StringGrid1->colWidth(1) != 200);
    QCOMPARE(fresh->Edit1->text(), address);
}

// Builds the application and runs every private slot of TestDOMA in turn.
QTEST_MAIN(TestDOMA)
#include "test_DOMA.moc"
