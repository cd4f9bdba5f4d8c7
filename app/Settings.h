#pragma once

#include <QString>
#include <QStringList>

// What the program remembers for its user from one run to the next, in the
// user's settings file (QSettings): the databases opened last and the
// folders last used for databases and for reports.
namespace settings {

// How many databases "Файл" lists.
constexpr int recentCount = 4;

// The databases opened last, the newest first.
QStringList recentDatabases();
// Puts `path` first in the list, once, keeping at most recentCount.
void rememberDatabase(const QString& path);
// Takes `path` off the list (it could not be opened).
void forgetDatabase(const QString& path);

enum class Folder { Databases, Reports };
// The folder last used, or empty when none is remembered or it is gone.
QString lastFolder(Folder folder);
void setLastFolder(Folder folder, const QString& path);

// The PostgreSQL server connected to last; its password is never kept.
struct ServerPlace {
    QString host = QStringLiteral("localhost");
    int port = 5432;
    QString database;
    QString user;
};
ServerPlace lastServer();
void setLastServer(const ServerPlace& server);

} // namespace settings
