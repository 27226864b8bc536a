/*
 * Loads Qt's German translation of its own texts from Qt's translations folder and installs it,
 * with the application as the translator's parent and owner.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace talvero {

bool loadGermanPlatformTexts(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // A failed load leaves the translator unused, so it is freed at once.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace talvero
