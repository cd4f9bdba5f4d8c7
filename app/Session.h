#pragma once

#include "model/document.h"
#include "model/newperiod.h"
#include "store/Database.h"

#include <QString>
#include <QStringList>

#include <memory>

class QFileDialog;
class QWidget;
class StoreError;

// The database the program works on: one open file, or none (the windows
// then show the built-in sample). It is the document every window shows and
// edits: the organisation read from the open file, written back one part at
// a time. It carries out the "Файл" commands; every dialog, question and
// message goes through the desktop seam. changed() follows every command,
// edit and recalculation.
class Session : public model::Document {
    Q_OBJECT
public:
    // `window` is the parent of the dialogs and messages.
    explicit Session(QWidget* window);
    ~Session() override;

    bool isOpen() const { return db_ != nullptr; }
    Database* database() const { return db_.get(); }
    // The open file's full path, or empty.
    QString fileName() const;
    bool readOnly() const;

    const model::Organisation& organisation() const override;
    bool isSample() const override { return !isOpen(); }
    QString readOnlyReason() const override;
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
    // the open database moved on by `move`, recalculated; then opens it. The
    // open file is only read; on any failure nothing is left at the target.
    void writeNextPeriod(const model::PeriodMove& move);
    // The journal of the open file, newest first, one line per entry.
    QStringList journal() const;

    // Opens `path` as the current database; false (after telling the user)
    // when it cannot be opened, the current one then staying open.
    bool openFile(const QString& path);
    // True when `path` names the open database's file.
    bool isOpenFile(const QString& path) const;

private:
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
    model::Organisation organisation_; // of the open file
    // The folder of the last file chosen, where the next dialog starts; the
    // user's settings keep it for the next run.
    QString lastFolder_;
};
