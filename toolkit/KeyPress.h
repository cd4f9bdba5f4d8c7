#pragma once

#include <QChar>
#include <functional>

class QLineEdit;
class QObject;

// A key-press handler in the form the windows declare them: the sender and
// the typed character, which the handler may replace.
using KeyPressHandler = std::function<void(QObject* sender, QChar& key)>;

// Routes every character typed into `edit` through `handler` before the edit
// takes it. Pasted text does not pass through it.
void onKeyPress(QLineEdit* edit, KeyPressHandler handler);

// The decimal-point filter of numeric fields: a typed comma becomes a point,
// the program's decimal separator. Every other character passes unchanged.
void decimalPoint(QChar& key);
