// Windows' special save targets: the reserved device names (in any folder, any case, with any
// extension, trailing dots or spaces) and device paths are refused as FIFOs and devices are
// elsewhere, "Cannot create file "<path>". Not a regular file.", with nothing opened or written.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "windows/safe_file.h"

class WindowsSaveTargetsTest : public QObject {
    Q_OBJECT
  private slots:
    void devicesAreRefused_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"CON", "nul", "Aux.txt", "prn.bmp", "COM1", "com9.txt",
                                 "LPT1.report.txt", "NUL.", "nul .txt", "CONOUT$"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void devicesAreRefused() {
        QFETCH(QString, name);
        const QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(name);
        const QString message = morvik::WriteFileSafely(path, "x");
        QCOMPARE(message, QStringLiteral("Cannot create file \"%1\". Not a regular file.")
                              .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void devicePathsAreRefused() {
        for (const QString& path : {QStringLiteral("\\\\.\\NUL"), QStringLiteral("//./COM1")}) {
            QVERIFY2(
                morvik::WriteFileSafely(path, "x").endsWith(QStringLiteral("Not a regular file.")),
                qPrintable(path));
        }
    }

    // Names that only look alike are ordinary files.
    void lookalikesAreSaved() {
        const QTemporaryDir dir;
        for (const char* name : {"console.txt", "COM10.txt", "nul_data.txt", "LPT.txt"}) {
            const QString path = QDir(dir.path()).filePath(QString::fromLatin1(name));
            QCOMPARE(morvik::WriteFileSafely(path, "x"), QString());
            QVERIFY2(QFileInfo(path).isFile(), name);
        }
    }
};

QTEST_MAIN(WindowsSaveTargetsTest)
#include "tst_windows_save_targets.moc"
