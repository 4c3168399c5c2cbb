#include "windows/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace morvik {

bool InstallQtTranslations(QCoreApplication& application, const QLocale& language) {
    auto* qtTexts = new QTranslator(&application);
    if (!qtTexts->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        return false;
    }
    return QCoreApplication::installTranslator(qtTexts);
}

}  // namespace morvik
