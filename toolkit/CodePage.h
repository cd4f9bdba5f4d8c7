#pragma once

#include <QString>

// Whether a text can be kept in code page 1251 (Windows Cyrillic), the code
// page of every text in a database file: the index of the first character
// that has no place in it, or -1 when every character has one.
qsizetype firstOutsideCodePage1251(const QString& text);
