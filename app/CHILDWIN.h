#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The plain-text child window: one memo filling the window, showing a file's
// lines or nothing. It offers no way to save its text.
class TMDIChild : public QWidget {
    Q_OBJECT
public:
    explicit TMDIChild(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;

    // Loads the file's lines into Memo1, read-only on the file's side. When
    // the view is not the whole file, or the file cannot be read, a note
    // above the memo says so.
    void loadFile(const QString& path);

    // The note above the memo; hidden while there is nothing to say.
    QLabel* note() const { return note_; }

private:
    QLabel* note_;
};
