#pragma once

#include "model/organisation.h"

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;

namespace model {
class Document;
enum class Area;
} // namespace model

// What the data windows share to show an organisation's figures and to
// check what the user typed before it is written.

// A message saying why `text`, typed into the field the user knows as
// `field`, cannot be written, or empty when it can: every character must
// have a place in code page 1251.
QString codePageRefusal(const QString& field, const QString& text);

// Tells the user why the window did not take what was typed: shows
// `message` over `window`, titled `title`, and puts the focus into `field`,
// bringing forward the tab that holds it.
void refuse(QWidget* window, const QString& title, QWidget* field, const QString& message);

// While `document` refuses edits of `area` (and is not the built-in sample,
// whose "OK" simply closes), disables `ok` and says why in `note` and in the
// button's tool tip; otherwise enables it and leaves the note empty.
void showWritable(const model::Document& document, model::Area area, QPushButton* ok, QLabel* note);

// A word-wrapped note with no text, at `at` within `parent`.
QLabel* addNote(QWidget* parent, const QString& name, const QRect& at);

// Whether `a` comes before `b` in a list sorted by text, case aside.
bool lessText(const QString& a, const QString& b);

// The buildings as the objects tree lists them: by city and street, case
// aside, and house numbers in the order of their numbers (2, 2а, 10, 12/1).
std::vector<const model::Building*>
buildingsInAddressOrder(const std::vector<model::Building>& buildings);
