#pragma once

#include <QString>

// Installs Qt's own Russian translation, so the toolkit's dialogs and
// message boxes speak Russian ("Да", "Нет", the file dialog). Once per
// application; true when the translation was found and installed.
bool installRussianTranslation();

// Dates as the program shows them, whatever the machine's locale: the
// Russian short form, 01.06.2012.
inline const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
