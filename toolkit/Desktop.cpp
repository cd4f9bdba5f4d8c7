#include "toolkit/Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QUrl>

namespace {

// The real desktop, which shows the details too.
class ScreenDesktop final : public Desktop {
public:
    void detailedMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                         const QString& text, const QString& details) override {
        QMessageBox box(icon, fullDialogTitle(title), text, QMessageBox::Ok, parent);
        box.setDetailedText(details);
        box.exec();
    }
};

ScreenDesktop realDesktop;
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

void Desktop::message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                      const QString& text) {
    QMessageBox box(icon, fullDialogTitle(title), text, QMessageBox::Ok, parent);
    box.exec();
}

void Desktop::detailedMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                              const QString& text, const QString&) {
    message(parent, icon, title, text);
}

void Desktop::notify(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                     const QString& text) {
    auto* box = new QMessageBox(icon, fullDialogTitle(title), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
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

int Desktop::chooseItem(QWidget* parent, const QString& title, const QString& label,
                        const QStringList& items) {
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(parent, fullDialogTitle(title), label, items, 0, false, &ok);
    return ok ? int(items.indexOf(chosen)) : -1;
}

Desktop& desktop() {
    return *current;
}

Desktop* setDesktop(Desktop* replacement) {
    Desktop* previous = current == &realDesktop ? nullptr : current;
    current = replacement ? replacement : &realDesktop;
    return previous;
}
