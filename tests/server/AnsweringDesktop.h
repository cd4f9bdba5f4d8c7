#pragma once

// The desktop the server tests answer through: questions answered in turn
// ("no" once the answers run out), files chosen in turn, and every message
// kept for the test to read.

#include "toolkit/Desktop.h"

#include <QStringList>

class AnsweringDesktop : public Desktop {
public:
    QList<QMessageBox::StandardButton> answers; // to questions, in turn
    QStringList questions;
    QStringList files; // answers to file dialogs, in turn
    QStringList messages;

    QMessageBox::StandardButton question(QWidget*, const QString&, const QString& text) override {
        questions << text;
        return answers.isEmpty() ? QMessageBox::No : answers.takeFirst();
    }
    void message(QWidget*, QMessageBox::Icon, const QString&, const QString& text) override {
        messages << text;
    }
    void detailedMessage(QWidget*, QMessageBox::Icon, const QString&, const QString& text,
                         const QString&) override {
        messages << text;
    }
    QString chooseFile(QFileDialog&) override {
        return files.isEmpty() ? QString() : files.takeFirst();
    }
};
