/*
 * Lets a window rewrite characters typed into a line edit. onKeyPress attaches an event filter
 * owned by the edit. The filter passes each printable keystroke to the handler, and when the
 * handler changes the character, the filter inserts the replacement itself and swallows the
 * original key.
 */
#include "toolkit/KeyPress.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QLineEdit* edit, KeyPressHandler handler)
        : QObject(edit), handler_(std::move(handler)) {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QString text = keyEvent->text();
        // Only a single printable character typed without Ctrl or Alt reaches the handler, so
        // shortcuts and arrow and editing keys go through untouched.
        if (text.size() != 1 || !text.at(0).isPrint() ||
            (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        QChar key = text.at(0);
        handler_(watched, key);
        // An unchanged character goes on to the edit. A changed one, such as the ',' that
        // decimalPoint turns into '.', is inserted here instead.
        if (key == text.at(0))
            return false;
        static_cast<QLineEdit*>(watched)->insert(QString(key));
        return true;
    }

private:
    KeyPressHandler handler_;
};

} // namespace

void onKeyPress(QLineEdit* edit, KeyPressHandler handler) {
    // The filter is the edit's child, so it is deleted along with the edit.
    new KeyPressFilter(edit, std::move(handler));
}

void decimalPoint(QChar& key) {
    if (key == QLatin1Char(','))
        key = QLatin1Char('.');
}
