// Exits 0 only when the process's locale writes decimals with a comma, for Qt and for the C
// library alike. Qt reads the locale's name from the environment and knows its conventions
// even when the system lacks that locale; the C library then stays in "C", and a pass that
// should show locale-dependent formatting would pass without showing anything.
#include <QCoreApplication>
#include <QLocale>
#include <clocale>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // As in the program: QCoreApplication sets the C library's locale from the environment.
    QCoreApplication app(argc, argv);
    const char* name = std::setlocale(LC_NUMERIC, nullptr);
    const QString qtPoint = QLocale::system().decimalPoint();
    const char* cPoint = std::localeconv()->decimal_point;
    std::printf("LC_NUMERIC %s: Qt decimal point \"%s\", C library decimal point \"%s\"\n",
                name ? name : "(none)", qPrintable(qtPoint), cPoint);
    if (qtPoint != QStringLiteral(",") || std::strcmp(cPoint, ",") != 0) {
        std::fprintf(stderr,
                     "comma_locale_check: the locale does not write decimals with a comma; "
                     "is it generated (locale -a, locale-gen)?\n");
        return 1;
    }
    return 0;
}
