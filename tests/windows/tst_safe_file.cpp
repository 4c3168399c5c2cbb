// Writing a file safely: the messages of a failed save, and the previous file left whole.

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "common/file_size_limit.h"
#include "support/window_test_support.h"
#include "windows/program_start.h"
#include "windows/safe_file.h"

using morvik::testing::ReadAll;

namespace {

// A failed save names the path with the system's separators and the system's reason in the
// user's language, as strerror words it.
QString CannotCreate(const QString& path, int error) {
    return QStringLiteral("Cannot create file \"%1\". %2.")
        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

class SafeFileTest : public QObject {
    Q_OBJECT
  private slots:
    void writesAndReplaces() {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.txt");
        QCOMPARE(morvik::WriteFileSafely(path, "first\r\n"), QString());
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        QCOMPARE(morvik::WriteFileSafely(path, "second\r\n"), QString());
        QCOMPARE(ReadAll(path), QByteArray("second\r\n"));
        // The replaced file keeps its permissions (Windows has only the read-only attribute).
        if (QSysInfo::kernelType() != QStringLiteral("winnt"))
            QCOMPARE(QFile::permissions(path) &
                         ~QFileDevice::Permissions(0x0F00),  // without the "user" bits
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.txt"}));
    }

    void failures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("missing folder") << "no-such-folder/out.txt" << ENOENT;
        QTest::newRow("name too long") << QString(300, QLatin1Char('n')) << ENAMETOOLONG;
    }

    void failures() {
        QFETCH(QString, name);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QCOMPARE(morvik::WriteFileSafely(path, "text"), CannotCreate(path, error));
        QVERIFY(!QFile::exists(path));
    }

    void readOnlyTargetIsRefused() {
        QTemporaryDir dir;
        const QString path = dir.filePath("readonly.txt");
        QCOMPARE(morvik::WriteFileSafely(path, "keep me"), QString());
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        QCOMPARE(morvik::WriteFileSafely(path, "replaced"), CannotCreate(path, EACCES));
        QCOMPARE(ReadAll(path), QByteArray("keep me"));
    }

    // A write that fails half-way (the file size limit stands in for a full disk).
    void failedWriteLeavesThePreviousFileWhole() {
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.txt");
        QCOMPARE(morvik::WriteFileSafely(path, "previous contents\n"), QString());
        if (const char* whyNot = morvik::test::WhyNoFileSizeLimit()) QSKIP(whyNot);
        QString message;
        {
            const morvik::test::FileSizeLimit full(64);
            message = morvik::WriteFileSafely(path, QByteArray(1000, 'x'));
        }
        QCOMPARE(message, QStringLiteral("Stream write error."));
        QCOMPARE(ReadAll(path), QByteArray("previous contents\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"kept.txt"}));
    }

    // Started under a file size limit (ulimit -f), the program survives a save beyond it and
    // reports a failed write. The child prepares itself as the program does, and only so.
    void fileSizeLimitFailsTheSaveNotTheProgram() {
        if (const char* whyNot = morvik::test::WhyNoFileSizeLimit()) QSKIP(whyNot);
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.bmp");
        const int exitCode = morvik::test::RunWithFileSizeLimit(64, [&path] {
            morvik::PrepareProcess();
            const QString message = morvik::WriteFileSafely(path, QByteArray(1000, 'x'));
            return message == QStringLiteral("Stream write error.") ? 0 : 1;
        });
        QCOMPARE(exitCode, 0);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(SafeFileTest)
#include "tst_safe_file.moc"
