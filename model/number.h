#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace model {

struct Organisation;

// The one rule for every number a user types or a file holds as text: an
// optional sign, digits, and a decimal separator that may be a point or a
// comma; spaces between groups of three digits ("1 234 567,5") are dropped.
// Anything else (letters, an exponent, two separators, a misplaced space) is
// no number. Nothing for such a text, and nothing for an empty one: the
// caller decides what an empty field means.
std::optional<double> readNumber(const QString& text);

// The message that refuses `text` typed into (or stored in) the field the
// user knows as `field`.
QString numberRefusal(const QString& field, const QString& text);

// The numbers an organisation keeps as texts (periodicities, service lives,
// norms in years, the planned profitability) that are neither empty nor
// numbers, each named by building, work and field, so that a calculation can
// refuse them instead of counting them as 0.
std::vector<QString> unreadableNumbers(const Organisation& organisation);

} // namespace model
