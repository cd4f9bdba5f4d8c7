/*
 * Builds the help window around a HelpFile it owns. HelpPage pulls every page, picture and style
 * sheet from that file, a tree lists its table of contents, and a search tab lists what HelpSearch
 * finds. Every change of page ends in the browser's sourceChanged signal, which pageChanged uses
 * to retitle the window, select the matching contents entry and redraw the word marks. marked_
 * decides which words are marked: showTopic empties it and showFound refills it from searched_,
 * the folded words of the last search that found something. openHelpWindow keeps at most one such
 * window per owner.
 */
#include "HelpWindow.h"

#include "toolkit/Desktop.h"

#include <QAction>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Role under which both the contents tree and the results list keep a topic's page; an item
// without it, such as a folder or the line saying nothing was found, reads as an empty string.
const int kPageRole = Qt::UserRole;

// Page name from a URL: its path without leading slashes, so "/a.html#b" and "a.html" both give
// "a.html", since the fragment is not part of path().
QString pageOf(const QUrl& url) {
    QString path = url.path();
    while (path.startsWith(u'/'))
        path.remove(0, 1);
    return path;
}

// Mirrors the contents entries into the tree depth first, under parent or, when parent is null, at
// the tree's top level.
void addEntries(QTreeWidgetItem* parent, QTreeWidget* tree, const QList<HelpEntry>& entries) {
    for (const HelpEntry& e : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, e.title);
        item->setData(0, kPageRole, e.page);
        addEntries(item, tree, e.children);
    }
}

// Pre-order search of one subtree for the first item whose page equals page exactly; null when
// none does.
QTreeWidgetItem* itemForPage(QTreeWidgetItem* item, const QString& page) {
    if (item->data(0, kPageRole).toString() == page)
        return item;
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = itemForPage(item->child(i), page))
            return found;
    return nullptr;
}

} // namespace

HelpPage::HelpPage(const HelpFile& help, QWidget* parent) : QTextBrowser(parent), help_(help) {}

// Each resource the browser asks for is looked up in the help file by its page name; only its kind
// decides how the bytes are handed back.
QVariant HelpPage::loadResource(int type, const QUrl& name) {
    const QString inside = pageOf(name);
    switch (type) {
    case QTextDocument::HtmlResource:
        return help_.pageText(inside);
    case QTextDocument::ImageResource:
        return QImage::fromData(help_.read(inside));
    case QTextDocument::StyleSheetResource:
        return QString::fromUtf8(help_.read(inside));
    default:
        return help_.read(inside);
    }
}

// help_ is declared before search_ and page_, so it is already set when they dereference it here;
// reordering those members would hand them a null file.
HelpWindow::HelpWindow(std::unique_ptr<HelpFile> help, QWidget* parent)
    : QMainWindow(parent, Qt::Window), help_(std::move(help)), search_(*help_),
      page_(new HelpPage(*help_, this)), tabs_(new QTabWidget(this)),
      contents_(new QTreeWidget(this)), searchField_(new QLineEdit(this)),
      results_(new QListWidget(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Справка ZHILMER"));
    page_->setObjectName(QStringLiteral("HelpPage"));
    contents_->setObjectName(QStringLiteral("HelpContents"));
    searchField_->setObjectName(QStringLiteral("HelpSearchField"));
    results_->setObjectName(QStringLiteral("HelpSearchResults"));

    contents_->setHeaderHidden(true);
    addEntries(nullptr, contents_, help_->contents());
    // An entry without a page only opens or closes its branch.
    connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const QString page = item->data(0, kPageRole).toString();
        if (page.isEmpty())
            item->setExpanded(!item->isExpanded());
        else
            showTopic(page);
    });

    auto* searchTab = new QWidget(this);
    auto* searchLayout = new QVBoxLayout(searchTab);
    auto* findRow = new QHBoxLayout;
    auto* findButton = new QPushButton(QStringLiteral("Найти"), searchTab);
    findButton->setObjectName(QStringLiteral("HelpSearchButton"));
    searchField_->setPlaceholderText(QStringLiteral("Слова для поиска"));
    findRow->addWidget(searchField_);
    findRow->addWidget(findButton);
    searchLayout->addLayout(findRow);
    searchLayout->addWidget(results_);
    // Enter and the button run the same search; both activation and a single click on a result
    // open it.
    connect(searchField_, &QLineEdit::returnPressed, this,
            [this] { search(searchField_->text()); });
    connect(findButton, &QPushButton::clicked, this, [this] { search(searchField_->text()); });
    connect(results_, &QListWidget::itemActivated, this, &HelpWindow::showFound);
    connect(results_, &QListWidget::itemClicked, this, &HelpWindow::showFound);

    tabs_->addTab(contents_, QStringLiteral("Содержание"));
    tabs_->addTab(searchTab, QStringLiteral("Поиск"));

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs_);
    splitter->addWidget(page_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    setCentralWidget(splitter);

    auto* bar = addToolBar(QStringLiteral("Переход"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    QAction* back = bar->addAction(QStringLiteral("Назад"), page_, &QTextBrowser::backward);
    QAction* forward = bar->addAction(QStringLiteral("Вперед"), page_, &QTextBrowser::forward);
    QAction* home =
        bar->addAction(QStringLiteral("Начало"), this, [this] { showTopic(help_->homePage()); });
    back->setObjectName(QStringLiteral("HelpBack"));
    forward->setObjectName(QStringLiteral("HelpForward"));
    home->setObjectName(QStringLiteral("HelpHome"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // Back and forward stay off until the browser reports history through the two connections
    // below.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(page_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(page_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Every change of page, through links, history or showTopic, reaches pageChanged here.
    connect(page_, &QTextBrowser::sourceChanged, this, &HelpWindow::pageChanged);

    resize(960, 700);
    showTopic(help_->homePage());
}

HelpWindow::~HelpWindow() = default;

// Clearing marked_ before setSource means a page opened from the contents, a link or Home shows no
// marks; showFound sets them again afterwards. Back and forward do not pass through here, so they
// keep the current marks.
void HelpWindow::showTopic(const QString& page) {
    marked_.clear();
    page_->setSource(QUrl(page));
}

QString HelpWindow::currentPage() const {
    return pageOf(page_->source());
}

void HelpWindow::pageChanged(const QUrl& source) {
    const QString page = pageOf(source);
    setWindowTitle(QStringLiteral("Справка ZHILMER — %1").arg(help_->titleOf(page)));
    // The first top-level subtree holding the page gives the selected entry; when none holds it
    // the selection stays as it was.
    for (int i = 0; i < contents_->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = itemForPage(contents_->topLevelItem(i), page)) {
            contents_->setCurrentItem(item);
            break;
        }
    markWords();
}

void HelpWindow::search(const QString& query) {
    // The field is set so a call from code shows the query too; index 1 is the search tab added in
    // the constructor.
    searchField_->setText(query);
    tabs_->setCurrentIndex(1);
    results_->clear();
    const QList<HelpSearch::Found> found = search_.find(query);
    for (const HelpSearch::Found& f : found) {
        auto* item = new QListWidgetItem(f.title, results_);
        item->setData(kPageRole, f.page);
    }
    // With nothing found, the notice item carries no page and searched_ keeps the previous
    // search's words.
    if (found.isEmpty()) {
        new QListWidgetItem(QStringLiteral("Ничего не найдено"), results_);
        return;
    }
    searched_.clear();
    for (const QString& w : wordsOf(query))
        searched_.append(foldWord(w));
    // The best topic, row 0, is opened at once.
    results_->setCurrentRow(0);
    showFound(results_->item(0));
}

// A found topic is shown with the searched words marked.
void HelpWindow::showFound(QListWidgetItem* item) {
    const QString page = item->data(kPageRole).toString();
    // The notice item has no page and is ignored.
    if (page.isEmpty())
        return;
    showTopic(page);
    marked_ = searched_;
    markWords();
}

// Marks on the page every word whose folded form is one of the query's.
void HelpWindow::markWords() {
    // Marks are extra selections, so the document's text and formats stay unchanged; an empty
    // marked_ gives an empty list, which wipes earlier marks.
    QList<QTextEdit::ExtraSelection> marks;
    if (!marked_.isEmpty()) {
        QTextCharFormat marker;
        marker.setBackground(QColor(255, 230, 80));
        // Same notion of a word as wordsOf, a run of letters and digits, matched block by block,
        // so a marked word never spans two paragraphs.
        static const QRegularExpression word(QStringLiteral(R"([\p{L}\p{N}]+)"));
        for (QTextBlock block = page_->document()->begin(); block.isValid(); block = block.next())
            for (auto it = word.globalMatch(block.text()); it.hasNext();) {
                const auto m = it.next();
                if (!marked_.contains(foldWord(m.captured())))
                    continue;
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + m.capturedStart());
                cursor.setPosition(block.position() + m.capturedEnd(), QTextCursor::KeepAnchor);
                marks.append({cursor, marker});
            }
    }
    page_->setExtraSelections(marks);
    // The caret moves to the start of the first marked block so that block scrolls into view.
    if (!marks.isEmpty()) {
        page_->setTextCursor(QTextCursor(marks.first().cursor.block()));
        page_->ensureCursorVisible();
    }
}

HelpWindow* openHelpWindow(QWidget* owner, const HelpLocations& where) {
    // An open window that is a direct child of owner is brought forward instead of building
    // another.
    if (auto* open = owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    QString tried, error;
    const QString path = findHelpFile(where, &tried);
    std::unique_ptr<HelpFile> help;
    // error comes from the search for the file or from HelpFile::open, whichever failed.
    if (path.isEmpty())
        error = QStringLiteral("Файл справки readme.chm не найден (искали: %1).").arg(tried);
    else
        help = HelpFile::open(path, &error);
    if (!help) {
        desktop().message(owner, QMessageBox::Warning, QStringLiteral("Справка"), error);
        return nullptr;
    }
    auto* window = new HelpWindow(std::move(help), owner);
    // A closed window is destroyed, so findChild no longer finds it and the next call reads the
    // file again.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}
