// The command line: Qt's own options given to the program change nothing, as the application
// is made from the program name alone. A program of its own, since the test makes the one
// QApplication itself.
#include <QApplication>
#include <QByteArray>
#include <cstdio>

#include "windows/program_start.h"

namespace {

int failures = 0;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "FAIL: %s\n", what);
        ++failures;
    }
}

}  // namespace

int main(int, char* argv[]) {
    // The platform comes from the environment, which the program honours (Qt reads it
    // itself); set here because wine passes no QT_ variable on.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char reverse[] = "-reverse";
    char styleSheetOption[] = "-stylesheet";
    char styleSheet[] = "big-red.qss";
    char styleOption[] = "-style";
    char style[] = "windows";
    char* typed[] = {argv[0], reverse, styleSheetOption, styleSheet, styleOption, style, nullptr};
    morvik::ProgramNameOnly qtArguments(typed[0]);
    QApplication app(qtArguments.Count(), qtArguments.Values());

    Check(QApplication::layoutDirection() == Qt::LeftToRight, "-reverse turned the layout");
    Check(app.styleSheet().isEmpty(), "-stylesheet set a style sheet");
    Check(QApplication::arguments() == QStringList({QString::fromLocal8Bit(argv[0])}),
          "the application saw more than the program name");
    std::printf("%s\n", failures == 0 ? "PASS" : "FAILED");
    return failures == 0 ? 0 : 1;
}
