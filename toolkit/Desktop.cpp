#include "toolkit/Desktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

Desktop realDesktop;
Desktop* current = &realDesktop;

} // namespace

QMessageBox::StandardButton Desktop::question(QWidget* parent, const QString& title,
                                              const QString& text) {
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No);
}

void Desktop::message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                      const QString& text) {
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

// A name without folder is looked up in the current working folder.
bool Desktop::openDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

// The desktop's "open" knows whole files only, so a viewer that takes the
// address of a page is started directly: xCHM ("file:<path>#xchm:/<page>") or
// HTML Help ("<path>::/<page>"). Without either the file opens with the
// desktop's handler at its first page.
bool Desktop::openHelpTopic(const QString& file, const QString& page) {
    const QString path = QFileInfo(file).absoluteFilePath();
    if (const QString xchm = QStandardPaths::findExecutable(QStringLiteral("xchm"));
        !xchm.isEmpty())
        return QProcess::startDetached(xchm, {QStringLiteral("file:%1#xchm:/%2").arg(path, page)});
    if (const QString hh = QStandardPaths::findExecutable(QStringLiteral("hh")); !hh.isEmpty())
        return QProcess::startDetached(hh, {QDir::toNativeSeparators(path) + "::/" + page});
    return openDocument(file);
}

QString Desktop::chooseFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

Desktop& desktop() {
    return *current;
}

Desktop* setDesktop(Desktop* replacement) {
    Desktop* previous = current == &realDesktop ? nullptr : current;
    current = replacement ? replacement : &realDesktop;
    return previous;
}
