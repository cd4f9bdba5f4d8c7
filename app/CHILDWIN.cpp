/*
 * Shows a file's text in a memo with an optional note strip above it. The constructor stacks a
 * hidden pale-yellow label over a memo that does not wrap and has no margins. loadFile fills both
 * from readFileText and shows the label only when the read left a note.
 */
#include "app/CHILDWIN.h"

#include "app/FileText.h"
#include "toolkit/Fonts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TMDIChild::TMDIChild(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MDIChild"));
    setFont(tahoma8());

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("Note"));
    note_->setWordWrap(true);
    note_->setMargin(3);
    note_->setAutoFillBackground(true);
    QPalette notePalette = note_->palette();
    notePalette.setColor(QPalette::Window, QColor(255, 255, 225));
    notePalette.setColor(QPalette::WindowText, Qt::black);
    note_->setPalette(notePalette);
    note_->hide();

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(note_);
    layout->addWidget(Memo1);
}

void TMDIChild::loadFile(const QString& path) {
    const FileText text = readFileText(path);
    Memo1->setPlainText(text.lines.join(QLatin1Char('\n')));
    note_->setText(text.note);
    // Hidden when the note is empty, so a full, readable file leaves the whole window to the memo.
    note_->setVisible(!text.note.isEmpty());
}
