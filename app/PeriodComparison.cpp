/*
 * Picks and reads the other period's database for a period comparison. chooseComparedFile opens a
 * file dialog, refuses the file that is open now and reads the chosen one through readOther, which
 * opens the database read-only. It then asks engine::comparisonDoubts whether the pair may
 * mislead. The open organisation goes first when startsLater says the other one starts later, and
 * the other one goes first otherwise. Every refusal or failure is reported to the user and yields
 * an empty optional.
 */
#include "app/PeriodComparison.h"

#include "app/Session.h"
#include "app/Settings.h"
#include "engine/comparison.h"
#include "store/OrganisationStore.h"
#include "store/StoreError.h"
#include "toolkit/Desktop.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString Title = QStringLiteral("Сравнение периодов");

// Wraps the path in guillemets with the platform's separators, so on Windows it shows with
// backslashes.
QString quoted(const QString& path) {
    return QStringLiteral("«%1»").arg(QDir::toNativeSeparators(path));
}

// The organisation in the file at `path`, opened only for reading; throws StoreError.
model::Organisation readOther(const QString& path) {
    OpenOptions readOnly;
    readOnly.readOnly = true;
    // The path passes through Qt's local file-name encoding, so non-ASCII names reach the file
    // system as Qt would open them. The database closes when db goes out of scope after the read.
    const std::unique_ptr<Database> db =
        Database::open(std::filesystem::path(QFile::encodeName(path).toStdString()), readOnly);
    return store::readOrganisation(*db);
}

} // namespace

std::optional<ComparedFile> chooseComparedFile(const Session& session, QWidget* parent) {
    Desktop& d = desktop();
    QFileDialog dialog(parent, fullDialogTitle(QStringLiteral("Файл другого периода")));
    dialog.setObjectName(QStringLiteral("ComparisonOpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QStringLiteral("База данных ZHILMER (*.db)"), QStringLiteral("Все файлы (*)")});
    dialog.setLabelText(QFileDialog::LookIn,
                        QStringLiteral("Укажите файл базы данных другого периода:"));
    // Starts in the open database's folder. With no database open it starts in the last folder
    // used for databases, and if that is empty, in the dialog's own default.
    const QString folder = session.isOpen() ? QFileInfo(session.fileName()).absolutePath()
                                            : settings::lastFolder(settings::Folder::Databases);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    const QString path = d.chooseFile(dialog);
    if (path.isEmpty())
        return std::nullopt;
    // Comparing the open file with itself is refused before the file is read.
    if (session.isOpenFile(path)) {
        d.message(parent, QMessageBox::Warning, Title,
                  QStringLiteral("Файл %1 открыт сейчас: сравнивать его с самим собой нечего.\n"
                                 "Укажите файл другого периода.")
                      .arg(quoted(path)));
        return std::nullopt;
    }

    ComparedFile other{path, {}};
    try {
        other.organisation = readOther(path);
    } catch (const StoreError& error) {
        d.detailedMessage(parent, QMessageBox::Warning, Title,
                          QStringLiteral("Файл %1 не удалось прочитать для сравнения: %2.")
                              .arg(quoted(path), QString::fromStdString(error.what())),
                          QString::fromStdString(error.technical()));
        return std::nullopt;
    }

    const model::Organisation& open = session.organisation();
    const bool otherIsLater = engine::startsLater(other.organisation.parameters, open.parameters);
    // comparisonDoubts takes the earlier period first; equal starts put the chosen file first.
    const QStringList doubts = otherIsLater ? engine::comparisonDoubts(open, other.organisation)
                                            : engine::comparisonDoubts(other.organisation, open);
    // Doubts do not block the comparison by themselves: the user decides, and any answer but Yes
    // cancels. The wording calls the open side the built-in sample when no database is open.
    if (!doubts.isEmpty() &&
        d.question(parent, Title,
                   QStringLiteral("Файл %1 и %2.\n")
                           .arg(quoted(path), session.isOpen()
                                                  ? QStringLiteral("открытая база данных")
                                                  : QStringLiteral("встроенный пример")) +
                       doubts.join(QLatin1Char('\n')) +
                       QStringLiteral("\n\nСравнение таких файлов может ввести в заблуждение. "
                                      "Сравнить всё же?")) != QMessageBox::Yes)
        return std::nullopt;
    return other;
}
