// Program start: the application, the main window, then the hidden About window, and the
// message loop. No command-line arguments are read, not even Qt's own.
#include <QApplication>

#include "windows/form1.h"
#include "windows/form2.h"
#include "windows/program_start.h"
#include "windows/qt_translations.h"
#include "windows/run_settings.h"

int main(int, char* argv[]) {
    morvik::PrepareProcess();
    morvik::ProgramNameOnly qtArguments(argv[0]);
    QApplication app(qtArguments.Count(), qtArguments.Values());
    QApplication::setApplicationName(QStringLiteral("Morvik"));
    morvik::InstallQtTranslations(app, QLocale::system());
    const morvik::RunOnlySettings nothingKept;
    TForm1 form1;
    TForm2 form2(&form1);
    form1.SetAboutWindow(&form2);
    form1.show();
    return QApplication::exec();
}
