/*
 * Tests drive the main form's help window through its menu actions and F1. They check the contents
 * tree, topic pages and their sections, search ranking and marking, word folding, link history and
 * pictures. They also check the order in which help files are looked for and the message shown for
 * a bad or missing file. init installs a fresh TestDesktop before the form is built, so every
 * message the program would show lands in its list instead of a box. Widgets and actions are found
 * by object name, so these tests depend on those names.
 */
#include "app/MAIN.h"
#include "help/HelpSearch.h"
#include "help/HelpWindow.h"
#include "toolkit/Desktop.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Records the messages the program shows.
class TestDesktop : public Desktop {
public:
    // Joining title and text with ": " lets a test check both parts of one message with startsWith
    // and contains.
    QStringList messages; // "<title>: <text>"
    // Nothing is displayed, so no test waits on a modal box.
    void message(QWidget*, QMessageBox::Icon, const QString& title, const QString& text) override {
        messages << title + ": " + text;
    }
};

// Searches all descendants of the form by object name and returns null when no action has that
// name.
QAction* menuItem(QWidget& form, const char* name) {
    return form.findChild<QAction*>(QLatin1String(name));
}

// Only direct children are searched, so the help window counts only when the form itself owns it;
// null means no window was opened.
HelpWindow* helpWindowOf(QWidget& form) {
    return form.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

// The page is the text browser with the object name "HelpPage".
QTextBrowser* pageOf(HelpWindow& help) {
    return help.findChild<QTextBrowser*>(QStringLiteral("HelpPage"));
}

// The first heading of the page shown.
QString heading(HelpWindow& help) {
    // Blocks are walked in document order, and the text of the first block with heading level 1 is
    // returned.
    for (QTextBlock b = pageOf(help)->document()->begin(); b.isValid(); b = b.next())
        if (b.blockFormat().headingLevel() == 1)
            return b.text();
    // A page with no level-1 heading gives an empty string, which then fails any heading
    // comparison.
    return {};
}

// The folder is made first because QFile::copy does not create folders.
bool copyHelpTo(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    // Returns false when the copy fails, for instance when the target file already exists.
    return QFile::copy(QStringLiteral(ZHILMER_HELP_CHM), path);
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void contentsComeFromTheFile();
    void f1OpensTheWindowsTopic_data();
    void f1OpensTheWindowsTopic();
    void supportSections_data();
    void supportSections();
    void searchFindsAnyFormBestFirst_data();
    void searchFindsAnyFormBestFirst();
    void wordFolding_data();
    void wordFolding();
    void linkFollowedAndBack();
    void picturesAreShown();
    void helpIsLookedForInOrder_data();
    void helpIsLookedForInOrder();
    void damagedOrMissingFileIsNamed_data();
    void damagedOrMissingFileIsNamed();

private:
    // With the default action the tests expect the help to open at "about.html".
    HelpWindow* openHelp(const char* item = "N8");

    // These three are created in init and deleted in cleanup, so each test starts with a new form,
    // folder and message list.
    TestDesktop* desktop_ = nullptr;
    TMainForm* form_ = nullptr;
    QTemporaryDir* dir_ = nullptr;
};

// The desktop is installed before the form is built, so messages raised while the form is
// constructed are recorded too.
void TestHelpWindow::init() {
    desktop_ = new TestDesktop;
    setDesktop(desktop_);
    dir_ = new QTemporaryDir;
    form_ = new TMainForm;
    // The help in the working folder, as the desktop entry starts the program.
    QVERIFY(copyHelpTo(dir_->filePath(QStringLiteral("work/readme.chm"))));
    // Three places in the order they are looked in: the working folder, the installed file path,
    // and an empty third place; helpIsLookedForInOrder gives a resource path there instead.
    form_->setHelpLocations({dir_->filePath(QStringLiteral("work")),
                             dir_->filePath(QStringLiteral("share/zhilmer/readme.chm")),
                             {}});
    // Tests send keys and activate windows, so the form must be shown on screen before any test
    // runs.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

// The form is deleted before the folder it may read help from, and the desktop is unhooked before
// it is deleted so no pointer to it remains.
void TestHelpWindow::cleanup() {
    delete form_;
    delete dir_;
    setDesktop(nullptr);
    delete desktop_;
}

// The action runs synchronously; the result is the help window, or null when opening failed and a
// message was recorded instead.
HelpWindow* TestHelpWindow::openHelp(const char* item) {
    menuItem(*form_, item)->trigger();
    return helpWindowOf(*form_);
}

// The contents tree is the file's own table of contents: its first entries
// and the headings that only group.
void TestHelpWindow::contentsComeFromTheFile() {
    HelpWindow* help = openHelp();
    QVERIFY(help);
    QVERIFY(desktop_->messages.isEmpty());
    auto* tree = help->findChild<QTreeWidget*>(QStringLiteral("HelpContents"));
    // Seven top-level entries, matching the titles listed next in this order.
    QCOMPARE(tree->topLevelItemCount(), 7);
    const QStringList top = {"О программе", "Установка", "Техподдержка", "Файл",
                             "Данные",      "Расчеты",   "Помощь"};
    for (int i = 0; i < top.size(); ++i)
        QCOMPARE(tree->topLevelItem(i)->text(0), top[i]);
    // Index 5 is "Расчеты", which has three child entries.
    QTreeWidgetItem* calculations = tree->topLevelItem(5);
    QCOMPARE(calculations->childCount(), 3);
    QCOMPARE(calculations->child(0)->text(0), QStringLiteral("Тарифы"));
    QCOMPARE(calculations->child(0)->childCount(), 11);
    // Reaches a grandchild: the first entry under the third child of "Расчеты".
    QCOMPARE(calculations->child(2)->child(0)->text(0), QStringLiteral("Оплата труда"));
    // The file lists more topics than the tree has top-level entries, so this count covers pages
    // at every depth.
    QCOMPARE(help->file().topics().size(), 39);
    // Opening without a topic shows the home page, "about.html".
    QCOMPARE(help->currentPage(), QStringLiteral("about.html"));
    QCOMPARE(heading(*help), QStringLiteral("О программе"));
    // A click on an entry opens its page.
    tree->itemClicked(calculations->child(1), 0);
    QCOMPARE(heading(*help), QStringLiteral("Прибыль"));
}

// Each row gives the object name of a menu action that opens a data window, the page F1 must then
// show, and that page's level-1 heading.
void TestHelpWindow::f1OpensTheWindowsTopic_data() {
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("heading");
    QTest::newRow("tariffs") << "Nfhbas1"
                             << "tarify.html"
                             << "Тарифы";
    QTest::newRow("organisation") << "SVEDOBORG1"
                                  << "org.html"
                                  << "Сведения об организации";
    QTest::newRow("parameters") << "N3"
                                << "params.html"
                                << "Параметры расчета";
    QTest::newRow("objects") << "N2"
                             << "houses.html"
                             << "Дома";
    QTest::newRow("profit") << "N9"
                            << "profit.html"
                            << "Прибыль";
    QTest::newRow("overhead") << "N7"
                              << "uprav.html"
                              << "Управление";
}

void TestHelpWindow::f1OpensTheWindowsTopic() {
    QFETCH(QString, menuItem);
    QFETCH(QString, page);
    QFETCH(QString, heading);
    ::menuItem(*form_, menuItem.toLatin1())->trigger();
    // The action opens an MDI child, and F1 is sent to the active one, so its topic depends on
    // which window is active.
    QMdiSubWindow* window = form_->mdiArea()->activeSubWindow();
    QVERIFY(window);
    // F1 is sent only after the form is confirmed as the active window, so the key goes to the
    // sub-window's widget.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QTest::keyClick(window->widget(), Qt::Key_F1);
    HelpWindow* help = helpWindowOf(*form_);
    // When no window opened, the recorded messages are printed to show why.
    QVERIFY2(help, qPrintable(desktop_->messages.join('\n')));
    QCOMPARE(help->currentPage(), page);
    QCOMPARE(::heading(*help), heading);
}

// "Вопрос-ответ" and the knowledge base open their sections of the support
// topic: the page scrolled down to the section's heading.
void TestHelpWindow::supportSections_data() {
    // Each row gives the action, the fragment expected in the page URL, and the text of the
    // section's heading.
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("sectionHeading");
    QTest::newRow("questions") << "N13"
                               << "faq"
                               << "Вопрос-ответ";
    QTest::newRow("knowledge base") << "N14"
                                    << "kb"
                                    << "База знаний";
}

void TestHelpWindow::supportSections() {
    QFETCH(QString, menuItem);
    QFETCH(QString, section);
    QFETCH(QString, sectionHeading);
    HelpWindow* help = openHelp(menuItem.toLatin1());
    QVERIFY(help);
    QTextBrowser* page = pageOf(*help);
    QCOMPARE(help->currentPage(), QStringLiteral("support.html"));
    // The fragment names the section, for example "faq" for N13, while the page stays
    // "support.html".
    QCOMPARE(page->source().fragment(), section);
    QCOMPARE(heading(*help), QStringLiteral("Техподдержка"));
    // find returns a null cursor when the text is absent from the document, which the next check
    // catches.
    QTextCursor found = page->document()->find(sectionHeading);
    QVERIFY(!found.isNull());
    // A value above zero means the page was scrolled down from its top.
    QVERIFY(page->verticalScrollBar()->value() > 0);
    // The section's heading is in view.
    QVERIFY(page->viewport()->rect().contains(page->cursorRect(found).center()));
}

// What a reader types and the topic that must come first, worked out from
// the pages: a word in the topic's own title weighs most, then the number of
// times the page holds it ("отчет" in any form: 32 times in "О программе",
// at most 4 times elsewhere; only "Амортизация — Управление" has both words
// of the last query in its title).
void TestHelpWindow::searchFindsAnyFormBestFirst_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("first");
    // The result list shows titles, while each item keeps the file name.
    QTest::addColumn<QString>("listedAs"); // the page's own title
    // Plain C strings in one table; the loop turns each into a row, decoding the strings as UTF-8.
    const struct {
        const char* name;
        const char* typed;
        const char* first;
        const char* listedAs;
    } cases[] = {
        {"another case of the title word", "техподдержки", "support.html", "Техподдержка"},
        {"upper case", "УСТАНОВКИ", "setup.html", "Установка"},
        {"plural", "ремонтов", "repair.html", "Ремонты — Дома, работы и услуги"},
        {"ё typed for е", "ОТЧЁТЫ", "about.html", "О программе"},
        {"two words", "амортизации управления", "u_depr.html", "Амортизация — Управление"},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << QString::fromUtf8(c.typed) << QString::fromUtf8(c.first)
                              << QString::fromUtf8(c.listedAs);
}

void TestHelpWindow::searchFindsAnyFormBestFirst() {
    QFETCH(QString, typed);
    QFETCH(QString, first);
    QFETCH(QString, listedAs);
    HelpWindow* help = openHelp();
    // The search field and the result list are found by their object names.
    auto* field = help->findChild<QLineEdit*>(QStringLiteral("HelpSearchField"));
    auto* results = help->findChild<QListWidget*>(QStringLiteral("HelpSearchResults"));
    field->setText(typed);
    // Return starts the search, and the results are checked right after the key click.
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(results->count() > 0);
    // The file name of each result is kept under Qt::UserRole, and the page title is its text.
    QCOMPARE(results->item(0)->data(Qt::UserRole).toString(), first);
    QCOMPARE(results->item(0)->text(), listedAs);
    // The best result is opened at once, without a click.
    QCOMPARE(help->currentPage(), first);
    // The word is marked on the page, in every form and only there.
    const QList<QTextEdit::ExtraSelection> marks = pageOf(*help)->extraSelections();
    QVERIFY(!marks.isEmpty());
    // Each typed word is folded. A mark passes only if it folds to one of them, so "отчет" on the
    // page matches the typed "ОТЧЁТЫ" only when both fold alike.
    QStringList folded;
    for (const QString& w : wordsOf(typed))
        folded << foldWord(w);
    for (const auto& mark : marks)
        QVERIFY(folded.contains(foldWord(mark.cursor.selectedText())));
    // Another topic of the list, clicked, is shown with the word marked too.
    QVERIFY(results->count() > 1);
    QListWidgetItem* second = results->item(1);
    // Clicks the centre of the second item's rectangle in the list's viewport.
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {},
                      results->visualItemRect(second).center());
    QCOMPARE(help->currentPage(), second->data(Qt::UserRole).toString());
    QVERIFY(!pageOf(*help)->extraSelections().isEmpty());
}

// Forms of one word fold together; different words stay apart.
void TestHelpWindow::wordFolding_data() {
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");
    // true when the two words must fold to the same key, false when they must stay apart.
    QTest::addColumn<bool>("same");
    QTest::newRow("genitive") << "амортизации"
                              << "амортизация" << true;
    QTest::newRow("accusative, upper case") << "АМОРТИЗАЦИЮ"
                                            << "амортизация" << true;
    QTest::newRow("plural genitive") << "тарифов"
                                     << "тариф" << true;
    QTest::newRow("adjective") << "коммунальных"
                               << "коммунальные" << true;
    QTest::newRow("ё") << "отчёт"
                       << "отчет" << true;
    // "ндс" and "нд" must not meet, so folding does not cut a short word down to a shorter one.
    QTest::newRow("short words are kept") << "ндс"
                                          << "нд" << false;
    QTest::newRow("different words") << "тариф"
                                     << "тара" << false;
}

void TestHelpWindow::wordFolding() {
    QFETCH(QString, one);
    QFETCH(QString, other);
    QFETCH(bool, same);
    // Only equality of the folded keys is checked, so the test does not fix what foldWord returns,
    // only which words meet.
    QCOMPARE(foldWord(one) == foldWord(other), same);
}

// A link clicked on the page is followed; back and forward return.
void TestHelpWindow::linkFollowedAndBack() {
    HelpWindow* help = openHelp();
    // showTopic opens the page directly, without a click in the contents.
    help->showTopic(QStringLiteral("tarify.html"));
    QTextBrowser* page = pageOf(*help);
    QTextCursor link;
    // Scans each block's fragments for the first link to "t_par.html"; the outer loop stops as
    // soon as the cursor is set.
    for (QTextBlock b = page->document()->begin(); b.isValid() && link.isNull(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref() == QLatin1String("t_par.html")) {
                link = QTextCursor(page->document());
                // One past the fragment's start puts the cursor inside the linked text, so its
                // rectangle lies over the link.
                link.setPosition(it.fragment().position() + 1);
                break;
            }
    QVERIFY(!link.isNull());
    // The link is scrolled into view so the click point falls inside the viewport.
    page->setTextCursor(link);
    page->ensureCursorVisible();
    const QPoint at = page->cursorRect(link).center();
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(help->currentPage(), QStringLiteral("t_par.html"));
    QCOMPARE(heading(*help), QStringLiteral("Параметры работы"));
    auto* back = help->findChild<QAction*>(QStringLiteral("HelpBack"));
    auto* forward = help->findChild<QAction*>(QStringLiteral("HelpForward"));
    // Back is expected to be enabled only after a page has been followed.
    QVERIFY(back->isEnabled());
    back->trigger();
    QCOMPARE(help->currentPage(), QStringLiteral("tarify.html"));
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QCOMPARE(help->currentPage(), QStringLiteral("t_par.html"));
    // Home goes to "about.html" whatever the history holds.
    help->findChild<QAction*>(QStringLiteral("HelpHome"))->trigger();
    QCOMPARE(help->currentPage(), QStringLiteral("about.html"));
}

void TestHelpWindow::picturesAreShown() {
    HelpWindow* help = openHelp();
    help->showTopic(QStringLiteral("tarify.html"));
    // The image is fetched by the name the page uses, from the page's own document.
    const QImage picture = pageOf(*help)
                               ->document()
                               ->resource(QTextDocument::ImageResource, QUrl("t_open.png"))
                               .value<QImage>();
    QVERIFY(!picture.isNull());
    // Both sides above 100 pixels shows that a real picture was decoded, not merely some image
    // object.
    QVERIFY(picture.width() > 100 && picture.height() > 100);
}

// readme.chm of the working folder comes first, then the installed copy,
// then the copy the program carries.
void TestHelpWindow::helpIsLookedForInOrder_data() {
    // Whether a copy is put in the working folder, whether one is put at the installed path, and
    // the path used relative to the folder; an empty path means the carried copy.
    QTest::addColumn<bool>("inWorkingFolder");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("used");
    QTest::newRow("working folder") << true << true << "work/readme.chm";
    QTest::newRow("installed") << false << true << "share/zhilmer/readme.chm";
    QTest::newRow("carried") << false << false << "";
}

void TestHelpWindow::helpIsLookedForInOrder() {
    QFETCH(bool, inWorkingFolder);
    QFETCH(bool, installed);
    QFETCH(QString, used);
    // A folder local to this row, so earlier rows leave no files; the work folder is always made,
    // even when it stays empty.
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("work"));
    if (inWorkingFolder)
        QVERIFY(copyHelpTo(dir.filePath(QStringLiteral("work/readme.chm"))));
    if (installed)
        QVERIFY(copyHelpTo(dir.filePath(QStringLiteral("share/zhilmer/readme.chm"))));
    // The third place is a resource path here, so the carried copy can be found when the other two
    // are absent.
    form_->setHelpLocations({dir.filePath(QStringLiteral("work")),
                             dir.filePath(QStringLiteral("share/zhilmer/readme.chm")),
                             QStringLiteral(":/DOC/README")});
    HelpWindow* help = openHelp();
    QVERIFY2(help, qPrintable(desktop_->messages.join('\n')));
    const QString path = help->file().path();
    // The carried copy is used from outside the test folder, from a path containing
    // "zhilmer-help".
    if (used.isEmpty())
        QVERIFY2(!path.startsWith(dir.path()) && path.contains(QLatin1String("zhilmer-help")),
                 qPrintable(path));
    else
        QCOMPARE(QFileInfo(path).absoluteFilePath(), QDir(dir.path()).absoluteFilePath(used));
    QCOMPARE(heading(*help), QStringLiteral("О программе"));
}

// A file that is no help, or is cut short, and no file anywhere: a message
// naming the file (or the places looked in), and no window.
void TestHelpWindow::damagedOrMissingFileIsNamed_data() {
    // A null array means no file is written at all.
    QTest::addColumn<QByteArray>("contents"); // of the working folder's readme.chm
    QTest::addColumn<QString>("expected");
    QFile built(QStringLiteral(ZHILMER_HELP_CHM));
    QVERIFY(built.open(QIODevice::ReadOnly));
    const QByteArray whole = built.readAll();
    // QByteArray("") is empty but not null, so an empty file is written; QByteArray() in the last
    // row is null, so no file exists.
    QTest::newRow("empty file") << QByteArray("") << "не является файлом справки";
    QTest::newRow("text") << QByteArray("not a help file\n") << "не является файлом справки";
    // Keeps the first third of the real file; for example, 90000 bytes become 30000.
    QTest::newRow("cut short") << whole.left(whole.size() / 3) << "повреждён";
    QTest::newRow("no file anywhere") << QByteArray() << "не найден";
}

void TestHelpWindow::damagedOrMissingFileIsNamed() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("readme.chm"));
    if (!contents.isNull()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // The test folder holds readme.chm or nothing, and the second place never exists.
    form_->setHelpLocations({dir.path(), dir.filePath(QStringLiteral("nowhere/readme.chm")), {}});
    QVERIFY(!openHelp());
    // Exactly one message is shown; no box is repeated for each place looked in.
    QCOMPARE(desktop_->messages.size(), 1);
    const QString shown = desktop_->messages.first();
    QVERIFY2(shown.startsWith(QStringLiteral("Справка: ")), qPrintable(shown));
    QVERIFY2(shown.contains(expected), qPrintable(shown));
    // The message names the readme.chm path with native separators, even when no file exists
    // anywhere.
    QVERIFY2(shown.contains(QDir::toNativeSeparators(file)), qPrintable(shown));
}

QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
