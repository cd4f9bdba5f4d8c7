#pragma once

// What the tests of the data windows share: a main window to open them in,
// a desktop that answers the confirmation question, and ways to reach a
// window and its controls.

#include "app/MAIN.h"
#include "app/WorkWindows.h"
#include "toolkit/Desktop.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

// Answers every question with `answer` and remembers what was asked and
// what the user was told, showing no dialog.
class AnsweringDesktop : public Desktop {
public:
    struct Question {
        QString title;
        QString text;
    };
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    QList<Question> asked;
    QList<Question> told;

    QMessageBox::StandardButton question(QWidget*, const QString& title,
                                         const QString& text) override {
        asked.append({title, text});
        return answer;
    }
    void message(QWidget*, QMessageBox::Icon, const QString& title, const QString& text) override {
        told.append({title, text});
    }
};

// A fresh main window per test, shown so that child windows get activated.
class MainWindowFixture {
public:
    MainWindowFixture() {
        main_ = new TMainForm;
        main_->resize(1024, 768);
        main_->show();
        QApplication::setActiveWindow(main_);
        previous_ = setDesktop(&desktop);
    }
    ~MainWindowFixture() {
        setDesktop(previous_);
        delete main_;
    }

    QList<QMdiSubWindow*> subWindows() const { return main_->mdiArea()->subWindowList(); }

    // Opens a window as its menu command does, and returns it.
    template <class Form>
    Form* open(void (TMainForm::*opener)(const QString&), const QString& caption) {
        (main_->*opener)(caption);
        return window<Form>(caption);
    }

    // The open window captioned `caption`, or nullptr.
    template <class Form> Form* window(const QString& caption) const {
        for (QMdiSubWindow* sub : subWindows())
            if (sub->windowTitle() == caption)
                return qobject_cast<Form*>(sub->widget());
        return nullptr;
    }

    // Saves a picture of every open child window when the environment names
    // a folder for them in ZHILMER_SCREENSHOTS.
    void screenshot(const QString& name) const {
        const QString folder = qEnvironmentVariable("ZHILMER_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        for (QMdiSubWindow* sub : subWindows())
            sub->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    AnsweringDesktop desktop;

private:
    TMainForm* main_;
    Desktop* previous_;
};

// A test class whose every case starts from a fresh main window.
class InputWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fixture = new MainWindowFixture; }
    void cleanup() {
        delete fixture;
        fixture = nullptr;
    }

protected:
    MainWindowFixture* fixture = nullptr;
};

template <class T> T* child(QWidget* form, const QString& name) {
    T* found = form->findChild<T*>(name);
    if (!found)
        qWarning("no control %s", qPrintable(name));
    return found;
}

// Every label that names a control stands level with it (its text 3 pixels
// below the control's top) and starts to its left.
inline void verifyLabelsLevel(QWidget* form) {
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    QVERIFY(!labels.isEmpty());
    for (QLabel* label : labels) {
        QWidget* control = label->buddy();
        if (!control)
            continue;
        QCOMPARE(label->parentWidget(), control->parentWidget());
        QCOMPARE(label->y(), control->y() + 3);
        QVERIFY2(label->x() < control->x(), qPrintable(label->text()));
    }
}

// Types `keys` into a one-line field as a user would.
inline QString typed(QLineEdit* edit, const QString& keys) {
    edit->clear();
    QTest::keyClicks(edit, keys);
    return edit->text();
}
