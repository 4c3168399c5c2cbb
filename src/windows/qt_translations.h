#pragma once
// Qt's own texts (the file dialogs' labels, the message boxes' buttons) in the desktop's
// language, so that a dialog does not mix languages: Qt writes its dates and file types in
// that language anyway. The program's own texts are not translated.

#include <QLocale>

class QCoreApplication;

namespace morvik {

// Loads Qt's translation for the language from where Qt keeps its translations (on Windows the
// "translations" folder beside the program) into the application. False when there is none:
// Qt's texts then stay English.
bool InstallQtTranslations(QCoreApplication& application, const QLocale& language);

}  // namespace morvik
