/*
 * Loads the qtbase Russian translation from Qt's translations directory and installs it on the
 * application, at most once while it stays installed.
 */
#include "toolkit/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

bool installRussianTranslation() {
    // The QPointer becomes null if the translator is destroyed, and a later call then loads it
    // again.
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // On failure nothing is remembered, so the next call tries again.
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}
