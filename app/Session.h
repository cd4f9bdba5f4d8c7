#pragma once

#include "model/document.h"
#include "model/newperiod.h"
#include "store/Database.h"

#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QSocketNotifier;
class QWidget;
class ServerConnection;
class ServerOrganisation;
class StoreError;

// The database the program works on: one open file, an organisation on a
// server, or none (the windows then show the built-in sample). It is the
// document every window shows and edits: the organisation read from the
// file or server, written back one part at a time. It carries out the
// "Файл" commands; every dialog, question and message goes through the
// desktop seam. changed() follows every command, edit and recalculation,
// and on a server every change another session makes.
class Session : public model::Document {
    Q_OBJECT
public:
    // `window` is the parent of the dialogs and messages.
    explicit Session(QWidget* window);
    ~Session() override;

    bool isOpen() const { return db_ != nullptr || server_ != nullptr; }
    // The open database file, or none (also while on a server).
    Database* database() const { return db_.get(); }
    // The organisation on a server, or none.
    ServerOrganisation* server() const { return server_.get(); }
    // The open file's full path, or empty.
    QString fileName() const;
    // What the main window's title names: the file's path, or the server's
    // address and database.
    QString shownName() const;
    bool readOnly() const;

    const model::Organisation& organisation() const override;
    bool isSample() const override { return !isOpen(); }
    QString readOnlyReason() const override;
    QString refusal(model::Area area) const override;
    QString commit(const model::Organisation& edited, const model::Change& change) override;
    QString recalculate(const std::function<void(int done, int total)>& progress) override;

    // Asks for a new file, writes the embedded template there and opens it.
    void create();
    // Asks for a file with `dialog` and opens it once it proves to be a
    // database of the program; until then the open database stays open.
    void open(QFileDialog& dialog);
    // Copies the open database under a new name and goes on with the copy;
    // with none open, writes the template filled with the sample inputs and
    // their results, and opens that.
    void saveAs();
    // Copies the open database under a dated name; the open file stays open.
    void backup();
    // Asks where the next period's file goes and writes it there: a copy of
    // the open database file moved on by `move`, recalculated; then opens it.
    // The open file is only read; on any failure nothing is left at the
    // target. Only for a file: a server's organisation is saved into one first.
    void writeNextPeriod(const model::PeriodMove& move);
    // The journal of the open file, newest first, one line per entry.
    QStringList journal() const;

    // Opens `path` as the current database; false (after telling the user)
    // when it cannot be opened, the current one then staying open.
    bool openFile(const QString& path);
    // Goes on with the organisation on the connected server, the file or
    // server open before closing. Throws StoreError when the server's
    // database holds no organisation or cannot be read.
    void openServer(std::unique_ptr<ServerConnection> connection);
    // True when `path` names the open database's file.
    bool isOpenFile(const QString& path) const;

private:
    QString serverCommit(const model::Organisation& edited, model::Change change);
    // Reads the server's organisation again when another session changed it.
    void serverActivity();
    void closeServer();
    // Writes the server's organisation into a file the user chooses.
    void saveServerCopy(const QString& title, const QString& proposed);
    QString askSavePath(const QString& title, const QString& proposed);
    // Opens `path` and reads its organisation; throws StoreError.
    void load(const std::filesystem::path& path, const OpenOptions& options = {});
    void saveSample();
    JournalEntry journalEntry(const QString& text) const;
    // Journals a command that succeeded and announces the change.
    void log(const QString& text);
    void setLastFolder(const QString& folder);
    void tell(const QString& text) const;
    // Says on the main window's status bar what a command did.
    void showStatus(const QString& text) const;
    void fail(const QString& path, const StoreError& error) const;

    QWidget* window_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<ServerOrganisation> server_;
    QSocketNotifier* serverNotifier_ = nullptr;
    model::Organisation organisation_; // of the open file or server
    // The folder of the last file chosen, where the next dialog starts; the
    // user's settings keep it for the next run.
    QString lastFolder_;
};
