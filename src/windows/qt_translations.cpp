#include "windows/qt_translations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace morvik {

bool InstallQtTranslations(QCoreApplication& application, const QLocale& language) {
    // The window's layout is fixed. A translation into a right-to-left language would mirror
    // it otherwise (Qt takes the direction from the translation), as "-reverse" would.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    auto* qtTexts = new QTranslator(&application);
    if (!qtTexts->load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        return false;
    }
    return QCoreApplication::installTranslator(qtTexts);
}

}  // namespace morvik
