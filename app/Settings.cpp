/*
 * Keeps the user's choices between runs in the per-user settings store: recently opened database
 * files, the last folder used for databases and for reports, and the last server connection. Each
 * call opens its own QSettings with the same scope and names, so the functions share state only
 * through that store. The recent list holds canonical paths, newest first, and never more than
 * recentCount.
 */
#include "app/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace settings {

namespace {

QSettings store() {
    return QSettings(QSettings::UserScope, QStringLiteral("ZHILMER"), QStringLiteral("zhilmer"));
}

const QString recentKey = QStringLiteral("recentDatabases");

QString folderKey(Folder folder) {
    return folder == Folder::Databases ? QStringLiteral("folders/databases")
                                       : QStringLiteral("folders/reports");
}

// One spelling per file, so that a file opened twice is listed once.
QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so such a path falls back to
    // its absolute spelling.
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

void saveRecent(QStringList paths) {
    while (paths.size() > recentCount)
        paths.removeLast();
    store().setValue(recentKey, paths);
}

} // namespace

QStringList recentDatabases() {
    // The cut at recentCount also applies to a longer list read back from the store.
    return store().value(recentKey).toStringList().mid(0, recentCount);
}

void rememberDatabase(const QString& path) {
    QStringList paths = recentDatabases();
    const QString file = canonical(path);
    // Removing before prepending moves an existing entry to the front instead of listing it twice:
    // [a, b, c] with b remembered becomes [b, a, c].
    paths.removeAll(file);
    paths.prepend(file);
    saveRecent(paths);
}

void forgetDatabase(const QString& path) {
    QStringList paths = recentDatabases();
    paths.removeAll(canonical(path));
    // The path is also removed as given, because canonical() of a file that is gone falls back to
    // the absolute path.
    paths.removeAll(path);
    saveRecent(paths);
}

QString lastFolder(Folder folder) {
    const QString path = store().value(folderKey(folder)).toString();
    // A saved folder that is no longer a directory gives an empty string.
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

void setLastFolder(Folder folder, const QString& path) {
    store().setValue(folderKey(folder), QDir::cleanPath(path));
}

ServerPlace lastServer() {
    const QSettings saved = store();
    ServerPlace server;
    // A default-constructed ServerPlace supplies the host and port when none were saved.
    server.host = saved.value(QStringLiteral("server/host"), server.host).toString();
    server.port = saved.value(QStringLiteral("server/port"), server.port).toInt();
    server.database = saved.value(QStringLiteral("server/database")).toString();
    server.user =
        saved.value(QStringLiteral("server/user"), qEnvironmentVariable("USER")).toString();
    return server;
}

void setLastServer(const ServerPlace& server) {
    QSettings saved = store();
    saved.setValue(QStringLiteral("server/host"), server.host);
    saved.setValue(QStringLiteral("server/port"), server.port);
    saved.setValue(QStringLiteral("server/database"), server.database);
    saved.setValue(QStringLiteral("server/user"), server.user);
}

} // namespace settings
