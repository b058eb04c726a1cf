/*
 * Loads Qt's translation for the locale (prefix "qt", separator "_") from Qt's translations folder
 * and installs it for the whole program.
 */
#include "common/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

bool installQtTranslation(QCoreApplication& application, const QLocale& locale)
{
    auto translator = std::make_unique<QTranslator>();
    // On either failure the unique_ptr still owns the translator and frees it.
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    // The application keeps it for as long as the program runs.
    translator.release()->setParent(&application);
    return true;
}
