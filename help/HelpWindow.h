#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QTextBrowser>

#include <memory>

#include "HelpFile.h"
#include "HelpSearch.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The page of the help window: pages, style sheet and pictures come from
// the help file.
class HelpPage : public QTextBrowser {
public:
    HelpPage(const HelpFile& help, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    const HelpFile& help_;
};

// The program's own help window: the file's table of contents, a search
// field with the topics it finds, and the page, with back, forward and home.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    HelpWindow(std::unique_ptr<HelpFile> help, QWidget* parent);
    ~HelpWindow() override;

    // Shows a page of the help ("support.html#faq").
    void showTopic(const QString& page);
    // The page shown, without its anchor.
    QString currentPage() const;
    // Searches the topics, lists what it finds and shows the best, the
    // query's words marked.
    void search(const QString& query);
    const HelpFile& file() const { return *help_; }

private:
    void showFound(QListWidgetItem* item);
    void pageChanged(const QUrl& source);
    void markWords();

    std::unique_ptr<HelpFile> help_;
    HelpSearch search_;
    QStringList searched_; // folded words of the last search
    QStringList marked_;   // folded words marked on the page
    HelpPage* page_;
    QTabWidget* tabs_;
    QTreeWidget* contents_;
    QLineEdit* searchField_;
    QListWidget* results_;
};

// The help window of `owner`, opened on first use from the first help file
// found at `where`; nullptr, after a message saying why, when none can be read.
HelpWindow* openHelpWindow(QWidget* owner, const HelpLocations& where);
