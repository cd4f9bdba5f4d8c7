#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// What the program asks of the desktop and of the user through a real dialog.
// Tests install their own Desktop to answer and observe without one.
class Desktop {
public:
    virtual ~Desktop() = default;

    // A Yes/No question with the question icon.
    virtual QMessageBox::StandardButton question(QWidget* parent, const QString& title,
                                                 const QString& text);
    // A message with an icon and an OK button.
    virtual void message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                         const QString& text);
    // The same message with a technical text under «Подробнее» (the
    // message box's details). A desktop that shows no details, as the tests'
    // own may, gets the message alone.
    virtual void detailedMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                 const QString& text, const QString& details);
    // The same message shown without waiting for OK: the caller goes on, and
    // the message keeps its parent's window blocked until it is closed.
    virtual void notify(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                        const QString& text);
    // Opens a document with the desktop's handler for its type ("open" verb).
    virtual bool openDocument(const QString& path);
    // Runs a prepared file dialog, for opening or saving; the chosen file, or
    // empty if cancelled.
    virtual QString chooseFile(QFileDialog& dialog);
    // Asks to pick one of `items` from a list; its index, or -1 if cancelled.
    virtual int chooseItem(QWidget* parent, const QString& title, const QString& label,
                           const QStringList& items);
};

Desktop& desktop();

// `title` as the desktop's frame shows it on a dialog: followed by the
// application's name.
QString fullDialogTitle(const QString& title);
// Replaces the desktop (nullptr restores the real one); returns the previous one.
Desktop* setDesktop(Desktop* replacement);
