/*
 * Loads the Russian catalogue of qtbase from Qt's translations folder and installs it on the
 * application, with a warning on stderr when it is absent.
 */
#include "platform/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace noctiva::platform {

bool InstallRussianQtTranslation(QCoreApplication& app) {
    // Owned by the application, which keeps using it until it ends.
    auto* translator = new QTranslator(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Tries file names built from the Russian locale, such as qtbase_ru_RU.qm and then
    // qtbase_ru.qm.
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)) {
        std::fprintf(stderr,
                     "noctiva: warning: Qt's Russian translation (qtbase_ru.qm) is not in %s\n",
                     qUtf8Printable(folder));
        // A translator that loaded nothing is freed, not left with the application.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace noctiva::platform
