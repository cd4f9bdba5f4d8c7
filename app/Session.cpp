/*
 * Session is the document that the windows edit and save. It is backed either by an SQLite
 * database file (db_) or by a server organisation (server_); opening one drops the other, and with
 * neither the built-in sample is shown. commit and recalculate check readOnlyReason first, then
 * write the change or results together with a journal line. organisation_ is replaced and
 * announceChange called only after a write succeeds. The file commands ask for a path with
 * askSavePath, refuse the file already open and report a StoreError through fail. On a server, a
 * socket notifier reloads the organisation when other users change it, and a conflicting write can
 * be reapplied over theirs.
 */
#include "app/Session.h"

#include "app/NewPeriod.h"
#include "app/Settings.h"
#include "engine/engine.h"
#include "engine/results.h"
#include "model/number.h"
#include "model/reapply.h"
#include "model/sample.h"
#include "store/Cp1251.h"
#include "store/OrganisationStore.h"
#include "store/PeriodCopy.h"
#include "store/ServerOrganisation.h"
#include "store/ServerTransfer.h"
#include "store/StoreError.h"
#include "toolkit/Desktop.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QStatusBar>

#include <algorithm>

namespace {

const QString kTitle = QStringLiteral("База данных");
const QString kFilter = QStringLiteral("База данных ZHILMER (*.db)");

// Both conversions go through QFile's file-name encoding, so non-ASCII paths survive the round
// trip through std::filesystem.
std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString toQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// Native separators, so on Windows the user sees backslashes in the quoted path.
QString quoted(const QString& path) {
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

// The reason in Russian, and SQLite's own words after it where there are any.
QString detail(const StoreError& error) {
    const QString reason = QString::fromStdString(error.what());
    if (error.technical().empty())
        return reason;
    return QStringLiteral("%1 (%2)").arg(reason, QString::fromStdString(error.technical()));
}

// Why a file is open only for reading, as the end of a sentence.
QString readOnlyWhy(ReadOnlyReason reason) {
    // None gives an empty string, and so does the return after the switch for any value outside
    // the listed cases.
    switch (reason) {
    case ReadOnlyReason::Chosen:
        return QStringLiteral("файл занят другой программой");
    case ReadOnlyReason::FileReadOnly:
        return QStringLiteral("запись в этот файл запрещена");
    case ReadOnlyReason::FolderReadOnly:
        return QStringLiteral("запись в папку этого файла запрещена");
    case ReadOnlyReason::NewerFormat:
        return QStringLiteral("файл создан более новой версией программы");
    case ReadOnlyReason::None:
        break;
    }
    return {};
}

QString buildingName(const model::Building& b) {
    return QStringLiteral("«%1, %2, %3»").arg(b.city, b.street, b.number);
}

// A linear search by model id that returns null when no building has that id; every caller here
// checks for null.
const model::Building* findBuilding(const model::Organisation& o, int id) {
    for (const model::Building& b : o.buildings)
        if (b.id == id)
            return &b;
    return nullptr;
}

const model::Work* findWork(const model::Organisation& o, int building, int id) {
    if (const model::Building* b = findBuilding(o, building))
        for (const model::Work& w : b->works)
            if (w.id == id)
                return &w;
    return nullptr;
}

// The journal's line for an import: how many buildings came and how many
// changed.
QString importedBuildings(const model::Change& change, const model::Organisation& before,
                          const model::Organisation& after) {
    // A building with id 0 is not stored yet and counts as added. Any other building counts as
    // changed only when one with the same id existed before and differs from it; an identical one
    // counts neither way. Example: after holds ids 0, 0 and 5, and building 5 differs from before,
    // giving added 2 and changed 1.
    int added = 0, changed = 0;
    for (const model::Building& b : after.buildings)
        if (b.id == 0)
            ++added;
        else if (const model::Building* old = findBuilding(before, b.id); old && !(*old == b))
            ++changed;
    return QStringLiteral("Импортированы дома из файла %1: добавлено %2, изменено %3")
        .arg(quoted(change.source))
        .arg(added)
        .arg(changed);
}

// The journal's line for works applied to other buildings: what was applied,
// to how many buildings, how many copies came and how many works they replaced.
QString appliedWorks(const model::Change& change, const model::Organisation& after) {
    // Copies are the works with id 0. A building counts once however many copies it received.
    // Example: two buildings with 3 and 0 copies give 1 building and 3 works added. The replaced
    // count is simply the size of change.removed.
    int buildings = 0, added = 0;
    for (const model::Building& b : after.buildings) {
        const auto copies = std::count_if(b.works.begin(), b.works.end(),
                                          [](const model::Work& w) { return w.id == 0; });
        buildings += copies > 0;
        added += int(copies);
    }
    return QStringLiteral("Применены к другим домам работы %1: домов %2, добавлено работ %3, "
                          "заменено %4")
        .arg(change.source)
        .arg(buildings)
        .arg(added)
        .arg(change.removed.size());
}

// The journal's line for an edit: `before` is the organisation as it was,
// `after` as edited.
QString describe(const model::Change& change, const model::Organisation& before,
                 const model::Organisation& after) {
    // Id 0 names a building or work not stored yet, which turns "Изменен" into "Добавлен"; for a
    // Building change the building id is tested, for any other part the work id.
    const bool isNew =
        change.part == model::Change::Building ? change.building == 0 : change.work == 0;
    switch (change.part) {
    case model::Change::Particulars:
        return QStringLiteral("Изменены сведения об организации");
    case model::Change::Parameters:
        return QStringLiteral("Изменены параметры расчета");
    case model::Change::Building: {
        // Added or changed items are looked up in after and removed ones in before, the only
        // organisation that still holds them; when the lookup fails, the name is left off.
        const model::Building* b = findBuilding(after, change.building);
        return (isNew ? QStringLiteral("Добавлен дом ") : QStringLiteral("Изменен дом ")) +
               (b ? buildingName(*b) : QString());
    }
    case model::Change::BuildingRemoved: {
        const model::Building* b = findBuilding(before, change.building);
        return QStringLiteral("Удален дом ") + (b ? buildingName(*b) : QString());
    }
    case model::Change::Work: {
        const model::Work* w = findWork(after, change.building, change.work);
        return (isNew ? QStringLiteral("Добавлена работа ") : QStringLiteral("Изменена работа ")) +
               (w ? QStringLiteral("«%1»").arg(w->name) : QString());
    }
    case model::Change::WorkRemoved: {
        const model::Work* w = findWork(before, change.building, change.work);
        return QStringLiteral("Удалена работа ") +
               (w ? QStringLiteral("«%1»").arg(w->name) : QString());
    }
    case model::Change::Management:
        return QStringLiteral("Изменены затраты на управление");
    case model::Change::Funds:
        return QStringLiteral("Изменены фонды развития");
    case model::Change::PayScale:
        return QStringLiteral("Изменена тарифная сетка");
    case model::Change::Buildings:
        return importedBuildings(change, before, after);
    case model::Change::Works:
        return appliedWorks(change, after);
    }
    // Reached only for a part value outside the listed cases.
    return {};
}

const QString kRecalculated = QStringLiteral("Пересчитаны все работы во всех объектах");

} // namespace

Session::Session(QWidget* window)
    : model::Document(window), window_(window),
      lastFolder_(settings::lastFolder(settings::Folder::Databases)) {}

void Session::setLastFolder(const QString& folder) {
    lastFolder_ = folder;
    settings::setLastFolder(settings::Folder::Databases, folder);
}

Session::~Session() = default;

QString Session::fileName() const {
    // Empty when no file is open, including while a server organisation is open.
    return db_ ? toQString(db_->path()) : QString();
}

QString Session::shownName() const {
    if (server_)
        return QStringLiteral("сервер %1, пользователь %2")
            .arg(QString::fromStdString(server_->connection().address().shownName()),
                 QString::fromStdString(server_->connection().user()));
    return QDir::toNativeSeparators(fileName());
}

bool Session::readOnly() const {
    // A file may be read-only for any of the reasons its Database reports; a server organisation
    // is read-only only when a newer format wrote it.
    return (db_ && db_->readOnly()) || (server_ && server_->newerFormat());
}

bool Session::isOpenFile(const QString& path) const {
    // Canonical paths are compared, so another spelling of the open file (relative, through a
    // link) is still recognised; a path that does not exist yet is never the open file.
    if (!db_ || !QFileInfo::exists(path))
        return false;
    return QFileInfo(path).canonicalFilePath() == QFileInfo(fileName()).canonicalFilePath();
}

QString Session::askSavePath(const QString& title, const QString& proposed) {
    QFileDialog dialog(window_, title);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(kFilter);
    dialog.setDefaultSuffix(QStringLiteral("db"));
    if (!lastFolder_.isEmpty())
        dialog.setDirectory(lastFolder_);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    // An empty path means the dialog was cancelled; only a chosen path moves the remembered
    // folder, and setLastFolder stores it in the settings too.
    const QString path = desktop().chooseFile(dialog);
    if (!path.isEmpty())
        setLastFolder(QFileInfo(path).absolutePath());
    return path;
}

void Session::showStatus(const QString& text) const {
    // Only a QMainWindow has a status bar; for any other window the status text is dropped.
    if (auto* main = qobject_cast<QMainWindow*>(window_))
        main->statusBar()->showMessage(text);
}

void Session::tell(const QString& text) const {
    desktop().message(window_, QMessageBox::Information, kTitle, text);
}

void Session::fail(const QString& path, const StoreError& error) const {
    // A server error already reads as a full sentence and is shown as it is; a file error is
    // wrapped in a sentence that names the file, chosen by its failure kind.
    if (dynamic_cast<const ServerError*>(&error)) {
        desktop().detailedMessage(window_, QMessageBox::Warning, kTitle,
                                  QString::fromStdString(error.what()),
                                  QString::fromStdString(error.technical()));
        return;
    }
    QString text;
    switch (error.failure()) {
    case StoreFailure::NotDatabase:
        text = QStringLiteral("Файл %1 не является базой данных ZHILMER: %2.");
        break;
    case StoreFailure::Corrupt:
        text = QStringLiteral("База данных %1 повреждена: %2.\nОткройте её резервную копию.");
        break;
    case StoreFailure::Locked:
        text = QStringLiteral("Файл %1 занят другой программой: %2.\nПовторите попытку позже.");
        break;
    case StoreFailure::Missing:
        text = QStringLiteral("Файл %1 не удалось открыть: %2.");
        break;
    case StoreFailure::WriteFailed:
    case StoreFailure::NotInCodePage:
    case StoreFailure::NotNumber:
        text = QStringLiteral("Файл %1 не записан: %2.");
        break;
    }
    // The user reads the reason; SQLite's words wait under «Подробнее».
    desktop().detailedMessage(window_, QMessageBox::Warning, kTitle,
                              text.arg(quoted(path), QString::fromStdString(error.what())),
                              QString::fromStdString(error.technical()));
}

namespace {

// The journal is kept in code page 1251: a character it lacks (in a file's
// name, say) is written as "?", so that no write fails for its journal line.
std::string journalText(const QString& text) {
    // Fast path when the whole text fits. Otherwise each UCS-4 code point is tested on its own, so
    // a character outside the BMP becomes one "?" and not two. Example: a three-character text
    // whose middle character is missing from the code page keeps the first and third and gets "?"
    // between them.
    if (fitsCp1251(text.toStdString()))
        return text.toStdString();
    QString kept;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        kept += fitsCp1251(one.toStdString()) ? one : QStringLiteral("?");
    }
    return kept.toStdString();
}

} // namespace

JournalEntry Session::journalEntry(const QString& text) const {
    // Local time, written day first as dd.MM.yyyy hh:mm:ss.
    const QString now =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    return {now.toStdString(), journalText(text)};
}

void Session::log(const QString& text) {
    // Nothing is logged while no file or server is open. A failed journal write is reported, yet
    // announceChange still runs.
    if (!isOpen())
        return;
    const JournalEntry entry = journalEntry(text);
    try {
        if (server_)
            server_->addJournalEntry(entry);
        else
            db_->addJournalEntry(entry.when, entry.text);
    } catch (const StoreError& error) {
        fail(fileName(), error);
    }
    announceChange();
}

void Session::load(const std::filesystem::path& path, const OpenOptions& options) {
    // The new database is opened and fully read before anything is replaced, so a failed open or
    // read leaves the current file or server as it was.
    std::unique_ptr<Database> db = Database::open(path, options);
    model::Organisation organisation = store::readOrganisation(*db);
    closeServer();
    db_ = std::move(db);
    organisation_ = std::move(organisation);
}

void Session::openServer(std::unique_ptr<ServerConnection> connection) {
    // The same order as load: the server organisation is read first, and only then are the old
    // server and file dropped.
    auto server = std::make_unique<ServerOrganisation>(std::move(connection));
    model::Organisation organisation = server->read();
    closeServer();
    db_.reset();
    server_ = std::move(server);
    organisation_ = std::move(organisation);
    // Watches the connection's socket for incoming data and calls serverActivity when it is
    // readable; parented to the session and deleted explicitly by closeServer.
    serverNotifier_ =
        new QSocketNotifier(server_->connection().socket(), QSocketNotifier::Read, this);
    connect(serverNotifier_, &QSocketNotifier::activated, this, &Session::serverActivity);
    // Logged after server_ is set, so the line goes into the server's journal.
    log(QStringLiteral("Подключение к серверу"));
}

void Session::closeServer() {
    // The notifier goes before the connection, so it never watches the socket of a closed
    // connection.
    delete serverNotifier_;
    serverNotifier_ = nullptr;
    server_.reset();
}

void Session::serverActivity() {
    if (!server_)
        return;
    try {
        // An empty list means nothing changed by others, so there is nothing to reload or show.
        const std::vector<const ServerPart*> parts = server_->changedByOthers();
        if (parts.empty())
            return;
        // The whole organisation is read again, not only the changed parts.
        organisation_ = server_->read();
        QStringList changed;
        for (const ServerPart* part : parts)
            changed << QString::fromUtf8(part->label);
        announceChange();
        showStatus(QStringLiteral("Данные обновлены с сервера: другой пользователь изменил %1")
                       .arg(changed.join(QStringLiteral(", "))));
    } catch (const StoreError& error) {
        // Failures here go only to the status bar and never to a dialog.
        showStatus(QString::fromStdString(error.what()));
    }
    // A broken connection keeps its socket readable: stop listening to it;
    // the next write says what failed.
    if (!server_->connection().connected())
        serverNotifier_->setEnabled(false);
}

const model::Organisation& Session::organisation() const {
    return isOpen() ? organisation_ : model::sampleOrganisation();
}

QString Session::readOnlyReason() const {
    // With nothing open, the answer is the sample document's reason.
    if (!isOpen())
        return model::sampleDocument().readOnlyReason();
    if (server_)
        return server_->newerFormat()
                   ? QStringLiteral("Организация на сервере открыта только для чтения: её "
                                    "записала более новая версия программы.")
                   : QString();
    if (!db_->readOnly())
        return {};
    return QStringLiteral("База данных открыта только для чтения: %1.")
        .arg(readOnlyWhy(db_->readOnlyReason()));
}

namespace {

// Why the user's server role may not change `parts`, or empty when it may.
QString roleRefusal(const ServerOrganisation& server, const std::vector<std::string>& parts) {
    // All parts are checked together first; only when that is refused is each part tested alone,
    // to list the labels of the refused ones.
    if (server.mayChange(parts))
        return {};
    QStringList refused;
    for (const std::string& part : parts)
        if (!server.mayChange({part}))
            for (const ServerPart& described : serverParts())
                if (part == described.name)
                    refused << QString::fromUtf8(described.label);
    return QStringLiteral("Ваша роль на сервере — «%1». Ей не разрешено изменять данные: %2.")
        .arg(QString::fromUtf8(describe(*server.role()).fileName),
             refused.join(QStringLiteral(", ")));
}

} // namespace

QString Session::refusal(model::Area area) const {
    // A read-only reason comes first; for a file, or with nothing open, it is the whole answer,
    // and role checks apply only on a server.
    if (const QString reason = readOnlyReason(); !reason.isEmpty() || !server_)
        return reason;
    return roleRefusal(*server_, partsOf(area));
}

QString Session::serverCommit(const model::Organisation& edited, model::Change change) {
    // A work whose lines are as read is written without them, so that a role
    // that may change works but not prices can save it.
    if (change.part == model::Change::Work && change.work != 0) {
        const model::Work* before = findWork(organisation_, change.building, change.work);
        const model::Work* after = findWork(edited, change.building, change.work);
        // Only an existing work (id not 0) can go without its lines; when either lookup fails, the
        // lines count as changed.
        change.linesUnchanged = before && after && before->costs == after->costs;
    }
    // Checked against the parts this change touches, after linesUnchanged has been set, so that a
    // work edit with unchanged lines does not need the right to change them.
    if (const QString refused = roleRefusal(*server_, partsChanged(change, edited));
        !refused.isEmpty())
        return refused;
    // The journal line describes the change against the organisation as it was read, and the retry
    // after a conflict writes the same line.
    const JournalEntry journal = journalEntry(describe(change, organisation_, edited));
    model::Organisation written = edited;
    // The outer catch covers the first write, the reread in the conflict branch and the retry.
    try {
        try {
            server_->write(written, change, journal);
        } catch (const ServerConflict& conflict) {
            // The user sees the other's change and decides whether theirs goes over it.
            const model::Organisation fresh = server_->read();
            // The shown organisation becomes the fresh one even when the user then declines, so
            // the windows show the other user's change.
            organisation_ = fresh;
            announceChange();
            // reapply puts the user's change onto the fresh organisation; an empty result means
            // the edited building or work is gone there.
            std::optional<model::Organisation> again = model::reapply(fresh, edited, change);
            const QString told = QString::fromStdString(conflict.what());
            if (!again)
                return told + QStringLiteral(" То, что вы изменяли, удалено.");
            const QString question =
                told + QStringLiteral("\n\nЗаписать ваши изменения поверх изменений "
                                      "пользователя «%1»?")
                           .arg(QString::fromStdString(conflict.changedBy()));
            if (desktop().question(window_, kTitle, question) != QMessageBox::Yes)
                return told;
            written = std::move(*again);
            server_->write(written, change, journal);
        }
    } catch (const StoreError& error) {
        return QStringLiteral("Изменения не сохранены: %1").arg(detail(error));
    }
    // The copy handed to the write becomes the shown organisation, not edited itself.
    organisation_ = std::move(written);
    announceChange();
    return {};
}

QString Session::commit(const model::Organisation& edited, const model::Change& change) {
    const QString reason = readOnlyReason();
    if (!reason.isEmpty())
        return reason;
    if (server_)
        return serverCommit(edited, change);
    // The write works on a copy, so a failed write leaves organisation_ as it was.
    model::Organisation written = edited;
    try {
        store::writeChange(*db_, written, change,
                           journalEntry(describe(change, organisation_, edited)));
    } catch (const StoreError& error) {
        return QStringLiteral("Изменения не сохранены: %1.").arg(detail(error));
    }
    organisation_ = std::move(written);
    announceChange();
    return {};
}

// The sums and tariffs written are results, not inputs: the organisation
// stays as it is.
QString Session::recalculate(const std::function<void(int done, int total)>& progress) {
    // With nothing open there is nothing to recalculate, and an empty result means no message.
    if (!isOpen())
        return {};
    const QString reason = readOnlyReason();
    if (!reason.isEmpty())
        return reason;
    // A stored text that is no number would count as 0: name it and write nothing.
    if (const std::vector<QString> unreadable = model::unreadableNumbers(organisation_);
        !unreadable.empty())
        return QStringLiteral("Пересчет не выполнен: исправьте числа в данных.\n%1")
            .arg(QStringList(unreadable.begin(), unreadable.end()).join(QLatin1Char('\n')));
    try {
        if (server_) {
            // The server's organisation as of the recalculation, which may be
            // newer than the one shown.
            organisation_ = server_->recalculate(
                [](const model::Organisation& o) {
                    return engine::calculatedResults(o, engine::calculate(o));
                },
                journalEntry(kRecalculated), progress);
        } else {
            // For a file, the results come from engine::results on the session itself and are
            // written beside the unchanged organisation.
            const model::CalculatedResults figures =
                engine::calculatedResults(organisation_, engine::results(*this));
            store::writeResults(*db_, organisation_, figures, journalEntry(kRecalculated),
                                progress);
        }
    } catch (const StoreError& error) {
        return QStringLiteral("Результаты расчета не сохранены: %1.").arg(detail(error));
    }
    announceChange();
    // Counted on organisation_ after the recalculation: two buildings with 3 and 4 works show 7
    // works in 2 buildings.
    int works = 0;
    for (const model::Building& b : organisation_.buildings)
        works += int(b.works.size());
    showStatus(QStringLiteral("Пересчитано: %1 работ в %2 домах")
                   .arg(works)
                   .arg(organisation_.buildings.size()));
    return {};
}

namespace {

QByteArray templateBytes() {
    QFile file(QStringLiteral(":/DOC/CLEAR_BD"));
    // Empty when the resource cannot be opened; the bytes are passed to Database::create as they
    // are.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void Session::create() {
    const QString path = askSavePath(QStringLiteral("Создать базу данных"), QString());
    if (path.isEmpty())
        return;
    // Creating over the file that is open is refused before anything is written.
    if (isOpenFile(path)) {
        tell(QStringLiteral("Файл %1 открыт сейчас; новую базу данных создайте под другим именем.")
                 .arg(quoted(path)));
        return;
    }
    const QByteArray bytes = templateBytes();
    try {
        Database::create(toPath(path), std::string_view(bytes.constData(), bytes.size()));
        // Loaded through load, so the new file replaces the current file or server only once it
        // has been read.
        load(toPath(path));
    } catch (const StoreError& error) {
        fail(path, error);
        return;
    }
    // Logged after load, so the entry goes into the new file.
    log(QStringLiteral("Создана база данных %1").arg(quoted(fileName())));
}

void Session::open(QFileDialog& dialog) {
    if (!lastFolder_.isEmpty())
        dialog.setDirectory(lastFolder_);
    const QString path = desktop().chooseFile(dialog);
    if (path.isEmpty())
        return;
    setLastFolder(QFileInfo(path).absolutePath());
    // Choosing the file that is already open does nothing, not even a reload, though its folder is
    // still remembered.
    if (isOpenFile(path))
        return;
    openFile(path);
}

bool Session::openFile(const QString& path) {
    try {
        load(toPath(path));
    } catch (const StoreError& error) {
        // Only a locked file gets the read-only offer; for any other failure the user is told and
        // the current session stays open.
        if (error.failure() != StoreFailure::Locked) {
            fail(path, error);
            return false;
        }
        const QString question =
            QStringLiteral("Файл %1 занят другой программой.\nОткрыть его только для чтения?")
                .arg(quoted(path));
        if (desktop().question(window_, kTitle, question) != QMessageBox::Yes)
            return false;
        try {
            OpenOptions readOnly;
            readOnly.readOnly = true;
            load(toPath(path), readOnly);
        } catch (const StoreError& again) {
            fail(path, again);
            return false;
        }
    }
    // The user chose to read a busy file and needs no telling.
    const QString why = db_->readOnlyReason() == ReadOnlyReason::Chosen
                            ? QString()
                            : readOnlyWhy(db_->readOnlyReason());
    if (!why.isEmpty())
        tell(QStringLiteral("База данных %1 открыта только для чтения: %2.\nИзменения в ней "
                            "сохранить нельзя.")
                 .arg(quoted(path), why));
    log(QStringLiteral("Открыта база данных %1").arg(quoted(fileName())));
    // Only a file that opened is remembered in the settings.
    settings::rememberDatabase(path);
    return true;
}

void Session::saveSample() {
    const QString path = askSavePath(QStringLiteral("Сохранить базу данных как"), QString());
    if (path.isEmpty())
        return;
    const QByteArray bytes = templateBytes();
    try {
        // The sample organisation and its results are written inside create's callback, before
        // load reads the file, so the file opens complete.
        Database::create(
            toPath(path), std::string_view(bytes.constData(), bytes.size()), [&](Database& db) {
                model::Organisation sample = model::sampleOrganisation();
                store::writeOrganisation(db, sample,
                                         journalEntry(QStringLiteral("Записан пример расчета")));
                store::writeResults(db, sample,
                                    engine::calculatedResults(sample, engine::calculate(sample)),
                                    journalEntry(kRecalculated));
            });
        load(toPath(path));
    } catch (const StoreError& error) {
        fail(path, error);
        return;
    }
    // No log call here: the callback has already written the journal lines.
    announceChange();
}

void Session::saveServerCopy(const QString& title, const QString& proposed) {
    const QString path = askSavePath(title, proposed);
    if (path.isEmpty())
        return;
    const QByteArray bytes = templateBytes();
    try {
        // The organisation is written into a new file, while the session stays on the server and
        // the file is not opened.
        downloadFromServer(server_->connection(), toPath(path),
                           std::string_view(bytes.constData(), bytes.size()));
    } catch (const StoreError& error) {
        fail(path, error);
        return;
    }
    // With the server open, this line goes into the server's journal.
    log(QStringLiteral("Организация с сервера сохранена в файл %1").arg(quoted(path)));
    showStatus(QStringLiteral("Сохранено в файл: %1").arg(QDir::toNativeSeparators(path)));
}

void Session::saveAs() {
    if (server_) {
        // The proposed name is the server database's name with .db added.
        saveServerCopy(QStringLiteral("Сохранить базу данных как"),
                       QString::fromStdString(server_->connection().address().database) +
                           QStringLiteral(".db"));
        return;
    }
    if (!db_) {
        saveSample();
        return;
    }
    const QString path =
        askSavePath(QStringLiteral("Сохранить базу данных как"), QFileInfo(fileName()).fileName());
    if (path.isEmpty())
        return;
    if (isOpenFile(path)) {
        tell(QStringLiteral("База данных уже хранится в файле %1; чтобы сохранить её копию, "
                            "выберите другое имя.")
                 .arg(quoted(path)));
        return;
    }
    // Kept now, because fileName() names the copy once db_ has been reopened.
    const QString previous = fileName();
    try {
        // db_ is reopened on the copy, so later edits go to the new file, and organisation_ is
        // kept because the copy holds the same data. If open throws, the assignment does not
        // happen and db_ stays on the old file.
        db_->copyTo(toPath(path));
        db_ = Database::open(toPath(path)); // the same organisation, in the copy
    } catch (const StoreError& error) {
        fail(path, error);
        return;
    }
    log(QStringLiteral("База данных %1 сохранена как %2")
            .arg(quoted(previous), quoted(fileName())));
}

void Session::backup() {
    if (server_) {
        saveServerCopy(QStringLiteral("Резервная копия базы данных"),
                       QString::fromStdString(server_->connection().address().database) +
                           QLatin1Char('_') +
                           QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                           QStringLiteral(".db"));
        return;
    }
    // With no file open, the sample has nothing to back up.
    if (!db_)
        return;
    const QFileInfo current(fileName());
    // completeBaseName drops only the last suffix: "org.main.db" proposes "org.main_" followed by
    // today's date and ".db".
    const QString proposed = current.completeBaseName() + QLatin1Char('_') +
                             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                             QStringLiteral(".db");
    // When no folder has been used yet, the dialog opens beside the current file.
    if (lastFolder_.isEmpty())
        setLastFolder(current.absolutePath());
    const QString path = askSavePath(QStringLiteral("Резервная копия базы данных"), proposed);
    if (path.isEmpty())
        return;
    if (isOpenFile(path)) {
        tell(QStringLiteral("Файл %1 открыт сейчас; резервную копию сохраните под другим "
                            "именем.")
                 .arg(quoted(path)));
        return;
    }
    try {
        db_->copyTo(toPath(path));
    } catch (const StoreError& error) {
        fail(path, error);
        return;
    }
    log(QStringLiteral("Резервная копия сохранена в файл %1").arg(quoted(path)));
    showStatus(QStringLiteral("Резервная копия: %1").arg(QDir::toNativeSeparators(path)));
}

void Session::writeNextPeriod(const model::PeriodMove& move) {
    // Checked before any path is asked for, so nothing is written while a stored number cannot be
    // read.
    if (const std::vector<QString> unreadable = model::unreadableNumbers(organisation_);
        !unreadable.empty()) {
        desktop().message(
            window_, QMessageBox::Warning, kTitle,
            QStringLiteral("Новый период не создан: исправьте числа в данных.\n%1")
                .arg(QStringList(unreadable.begin(), unreadable.end()).join(QLatin1Char('\n'))));
        return;
    }
    const QFileInfo current(fileName());
    if (lastFolder_.isEmpty())
        setLastFolder(current.absolutePath());
    const model::Parameters& parameters = organisation_.parameters;
    const QString path =
        askSavePath(QStringLiteral("Новый период"),
                    nextPeriodFileName(fileName(), model::currentPeriod(parameters),
                                       model::nextPeriod(parameters)));
    if (path.isEmpty())
        return;
    if (isOpenFile(path)) {
        tell(QStringLiteral("Файл %1 открыт сейчас; базу данных нового периода сохраните под "
                            "другим именем.")
                 .arg(quoted(path)));
        return;
    }
    const QString source = current.fileName();
    try {
        // The next period and its recalculated results are written into the copy inside the
        // callback, before anything opens it.
        writeChangedCopy(*db_, toPath(path), [&](Database& copy) {
            // The global qualifier calls the free function, which the member of the same name
            // would otherwise hide.
            const model::Organisation next = ::writeNextPeriod(
                copy, move, source, [this](const QString& text) { return journalEntry(text); });
            store::writeResults(copy, next,
                                engine::calculatedResults(next, engine::calculate(next)),
                                journalEntry(kRecalculated));
        });
    } catch (const StoreError& error) {
        fail(path, error);
        return;
    }
    // The new file replaces the current one only through openFile; when that fails, the written
    // file stays on disk and the current session stays open.
    if (openFile(path))
        showStatus(QStringLiteral("Новый период: %1").arg(QDir::toNativeSeparators(path)));
}

QStringList Session::journal() const {
    QStringList lines;
    if (!isOpen())
        return lines;
    try {
        // The author is added in parentheses only when set, as "<when>\t<text> (<author>)"; a
        // failed read is reported and yields an empty list.
        for (const JournalEntry& entry : server_ ? server_->journal() : db_->journal())
            lines << QString::fromStdString(entry.when) + QLatin1Char('\t') +
                         QString::fromStdString(entry.text) +
                         (entry.author.empty()
                              ? QString()
                              : QStringLiteral(" (%1)").arg(QString::fromStdString(entry.author)));
    } catch (const StoreError& error) {
        fail(fileName(), error);
    }
    return lines;
}
