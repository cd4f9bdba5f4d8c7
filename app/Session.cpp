#include "app/Session.h"

#include "store/Database.h"
#include "store/StoreError.h"
#include "toolkit/Desktop.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kTitle = QStringLiteral("База данных");
const QString kFilter = QStringLiteral("База данных ZHILMER (*.db)");

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString toQString(const std::filesystem::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

QString quoted(const QString& path) {
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

QString detail(const StoreError& error) {
    return QString::fromStdString(error.what());
}

} // namespace

Session::Session(QWidget* window) : QObject(window), window_(window) {}

Session::~Session() = default;

QString Session::fileName() const {
    return db_ ? toQString(db_->path()) : QString();
}

bool Session::readOnly() const {
    return db_ && db_->readOnly();
}

bool Session::isOpenFile(const QString& path) const {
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
    const QString path = desktop().chooseFile(dialog);
    if (!path.isEmpty())
        lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

void Session::tell(const QString& text) const {
    desktop().message(window_, QMessageBox::Information, kTitle, text);
}

void Session::fail(const QString& path, const StoreError& error) const {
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
        text = QStringLiteral("Файл %1 не записан: %2.");
        break;
    }
    desktop().message(window_, QMessageBox::Warning, kTitle, text.arg(quoted(path), detail(error)));
}

void Session::log(const QString& text) {
    if (!db_)
        return;
    const QString now =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    try {
        db_->addJournalEntry(now.toStdString(), text.toStdString());
    } catch (const StoreError& error) {
        fail(fileName(), error);
    }
    emit changed();
}

void Session::create() {
    const QString path = askSavePath(QStringLiteral("Создать базу данных"), QString());
    if (path.isEmpty())
        return;
    if (isOpenFile(path)) {
        tell(QStringLiteral("Файл %1 открыт сейчас; новую базу данных создайте под другим именем.")
                 .arg(quoted(path)));
        return;
    }
    QFile templateFile(QStringLiteral(":/DOC/CLEAR_BD"));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        desktop().message(window_, QMessageBox::Critical, kTitle,
                          QStringLiteral("В программе нет шаблона базы данных."));
        return;
    }
    const QByteArray bytes = templateFile.readAll();
    try {
        writeFileAtomically(toPath(path), std::string_view(bytes.constData(), bytes.size()));
        std::unique_ptr<Database> db = Database::open(toPath(path));
        db->markFormat();
        db_ = std::move(db);
    } catch (const StoreError& error) {
        fail(path, error);
        return;
    }
    log(QStringLiteral("Создана база данных %1").arg(quoted(fileName())));
}

void Session::open(QFileDialog& dialog) {
    if (!lastFolder_.isEmpty())
        dialog.setDirectory(lastFolder_);
    const QString path = desktop().chooseFile(dialog);
    if (path.isEmpty())
        return;
    lastFolder_ = QFileInfo(path).absolutePath();
    if (isOpenFile(path))
        return;
    openFile(path);
}

bool Session::openFile(const QString& path) {
    std::unique_ptr<Database> db;
    try {
        db = Database::open(toPath(path));
    } catch (const StoreError& error) {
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
            db = Database::open(toPath(path), readOnly);
        } catch (const StoreError& again) {
            fail(path, again);
            return false;
        }
    }
    QString why;
    switch (db->readOnlyReason()) {
    case ReadOnlyReason::FileReadOnly:
        why = QStringLiteral("запись в этот файл запрещена");
        break;
    case ReadOnlyReason::FolderReadOnly:
        why = QStringLiteral("запись в папку этого файла запрещена");
        break;
    case ReadOnlyReason::NewerFormat:
        why = QStringLiteral("файл создан более новой версией программы");
        break;
    case ReadOnlyReason::None:
    case ReadOnlyReason::Chosen:
        break;
    }
    db_ = std::move(db);
    if (!why.isEmpty())
        tell(QStringLiteral("База данных %1 открыта только для чтения: %2.\nИзменения в ней "
                            "сохранить нельзя.")
                 .arg(quoted(path), why));
    log(QStringLiteral("Открыта база данных %1").arg(quoted(fileName())));
    return true;
}

// With no database open this command is not offered (see the main window's
// File menu); once the sample inputs can be written, it will write them into
// a new file made from the template.
void Session::saveAs() {
    if (!db_)
        return;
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
    const QString previous = fileName();
    try {
        db_->copyTo(toPath(path));
        db_ = Database::open(toPath(path));
    } catch (const StoreError& error) {
        fail(path, error);
        return;
    }
    log(QStringLiteral("База данных %1 сохранена как %2")
            .arg(quoted(previous), quoted(fileName())));
}

void Session::backup() {
    if (!db_)
        return;
    const QFileInfo current(fileName());
    const QString proposed = current.completeBaseName() + QLatin1Char('_') +
                             QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) +
                             QStringLiteral(".db");
    if (lastFolder_.isEmpty())
        lastFolder_ = current.absolutePath();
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
}

QStringList Session::journal() const {
    QStringList lines;
    if (!db_)
        return lines;
    try {
        for (const JournalEntry& entry : db_->journal())
            lines << QString::fromStdString(entry.when) + QLatin1Char('\t') +
                         QString::fromStdString(entry.text);
    } catch (const StoreError& error) {
        fail(fileName(), error);
    }
    return lines;
}
