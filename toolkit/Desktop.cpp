#include "toolkit/Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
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
