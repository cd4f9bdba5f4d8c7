#include "toolkit/Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace {

Desktop realDesktop;
Desktop* current = &realDesktop;

} // namespace

// The desktop's frame adds the application's name to a dialog's title unless
// the title already ends with it. The title is given in full here, so the
// message box makes itself wide enough for all of it and nothing is cut.
QString fullDialogTitle(const QString& title) {
    // Without a name of its own the application has nothing added.
    const QString name = QGuiApplication::applicationDisplayName();
    if (name == QGuiApplication::applicationName() || title.endsWith(name))
        return title;
    return title + QStringLiteral(" \u2014 ") + name;
}

QMessageBox::StandardButton Desktop::question(QWidget* parent, const QString& title,
                                              const QString& text) {
    QMessageBox box(QMessageBox::Question, fullDialogTitle(title), text,
                    QMessageBox::Yes | QMessageBox::No, parent);
    return QMessageBox::StandardButton(box.exec());
}

// A name without folder is looked up in the current working folder.
bool Desktop::openDocument(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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
