// Writing a file safely over targets that are not plain files in a plain folder: special
// files refused untouched, a writable file in a folder that takes no temporary file, and a
// sticky folder that refuses the replacing rename.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "common/file_size_limit.h"
#include "support/window_test_support.h"
#include "windows/safe_file.h"

using morvik::testing::ReadAll;

namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

mode_t FileType(const QString& path) {
    struct stat status {};
    return ::stat(Native(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

QString CannotCreatePrefix(const QString& path) {
    return QStringLiteral("Cannot create file \"%1\". ").arg(path);
}

// Root writes into any folder, which would hide the permissions these tests are about: as
// root, check runs in a child process that has given up root. check returns what went
// wrong, or nothing.
QString AsUnprivilegedUser(const std::function<QString()>& check) {
    if (geteuid() != 0) return check();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return QStringLiteral("fork failed");
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const QString problem = check();
        if (!problem.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(problem));
        _exit(problem.isEmpty() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return QStringLiteral("the child did not end normally");
    return WEXITSTATUS(status) == 0
               ? QString()
               : QStringLiteral("the child failed (exit code %1)").arg(WEXITSTATUS(status));
}

// A temporary folder that the unprivileged user may enter.
bool OpenToEveryone(const QTemporaryDir& dir) {
    return dir.isValid() && ::chmod(Native(dir.path()).constData(), 0755) == 0;
}

}  // namespace

class SafeFileTargetsTest : public QObject {
    Q_OBJECT
  private slots:
    // Each target is refused at once (a FIFO without a reader would block an open for
    // writing), and stays what it was, with no temporary file left beside it.
    void nonRegularTargetsAreRefusedUntouched_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"fifo", "symlink to a fifo", "character device", "socket",
                                 "folder", "symlink to a folder"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    void nonRegularTargetsAreRefusedUntouched() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString node = dir.filePath(QStringLiteral("node"));
        const QByteArray nodeName = Native(node);
        if (kind.contains(QLatin1String("fifo"))) {
            QCOMPARE(mkfifo(nodeName.constData(), 0600), 0);
        } else if (kind == QLatin1String("character device")) {
            // The numbers of /dev/null.
            if (mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP(qPrintable(QStringLiteral("mknod refused: ") + std::strerror(errno)));
        } else if (kind == QLatin1String("socket")) {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(std::size_t(nodeName.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, nodeName.constData(), std::size_t(nodeName.size()));
            QCOMPARE(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        } else {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("node")));
        }
        QString target = node;
        if (kind.startsWith(QLatin1String("symlink"))) {
            target = dir.filePath(QStringLiteral("link"));
            QVERIFY(QFile::link(node, target));
        }
        const mode_t type = FileType(node);
        const QStringList entries =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden);

        alarm(20);  // a blocking open ends the test instead of hanging it
        const QString message = morvik::WriteFileSafely(target, "text\r\n");
        alarm(0);
        QCOMPARE(message,
                 QStringLiteral("Cannot create file \"%1\". Not a regular file.").arg(target));
        QCOMPARE(FileType(node), type);
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
            entries);
    }

    // A symlink to a regular file keeps the link and replaces its target; a dangling symlink
    // creates its target.
    void symlinksToFilesAreFollowed() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("file.txt"));
        const QString link = dir.filePath(QStringLiteral("link.txt"));
        QCOMPARE(morvik::WriteFileSafely(file, "old"), QString());
        QVERIFY(QFile::link(file, link));
        QCOMPARE(morvik::WriteFileSafely(link, "new"), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(ReadAll(file), QByteArray("new"));

        const QString missing = dir.filePath(QStringLiteral("missing.txt"));
        const QString dangling = dir.filePath(QStringLiteral("dangling.txt"));
        QVERIFY(QFile::link(missing, dangling));
        QCOMPARE(morvik::WriteFileSafely(dangling, "created"), QString());
        QVERIFY(QFileInfo(dangling).isSymLink());
        QCOMPARE(ReadAll(missing), QByteArray("created"));
    }

    // A writable file in a folder without write permission is written in place (shorter
    // than before, so a missing truncation would show); a new file there is still refused.
    void writableFileInLockedFolderIsWrittenInPlace() {
        QTemporaryDir dir;
        QVERIFY(OpenToEveryone(dir));
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString target = locked + QStringLiteral("/report.txt");
        QCOMPARE(morvik::WriteFileSafely(target, "the previous, longer contents\r\n"), QString());
        QCOMPARE(::chmod(Native(target).constData(), 0666), 0);
        QCOMPARE(::chmod(Native(locked).constData(), 0555), 0);

        const QString newFile = locked + QStringLiteral("/new.txt");
        const QString problem = AsUnprivilegedUser([&]() -> QString {
            const QString message = morvik::WriteFileSafely(target, "new\r\n");
            if (!message.isEmpty()) return QStringLiteral("in place: ") + message;
            if (ReadAll(target) != "new\r\n") return QStringLiteral("in place: wrong contents");
            const QString refused = morvik::WriteFileSafely(newFile, "x");
            if (!refused.startsWith(CannotCreatePrefix(newFile)) || QFile::exists(newFile))
                return QStringLiteral("new file: \"%1\"").arg(refused);
            return QString();
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(ReadAll(target), QByteArray("new\r\n"));
        QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList({"report.txt"}));
    }

    // The same in place, on a disk too full for the new contents (a file size limit stands in
    // for it): the save fails before the old contents are touched.
    void fullDiskInLockedFolderKeepsTheOldFile() {
        if (const char* whyNot = morvik::test::WhyNoFileSizeLimit()) QSKIP(whyNot);
        QTemporaryDir dir;
        QVERIFY(OpenToEveryone(dir));
        const QString locked = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        const QString target = locked + QStringLiteral("/chart.bmp");
        const QByteArray old = "the old picture\r\n";
        QCOMPARE(morvik::WriteFileSafely(target, old), QString());
        QCOMPARE(::chmod(Native(target).constData(), 0666), 0);
        QCOMPARE(::chmod(Native(locked).constData(), 0555), 0);

        const QString problem = AsUnprivilegedUser([&]() -> QString {
            const morvik::test::FileSizeLimit full(4096);
            const QString message = morvik::WriteFileSafely(target, QByteArray(100000, 'x'));
            return message == QStringLiteral("Stream write error.")
                       ? QString()
                       : QStringLiteral("message \"%1\"").arg(message);
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(ReadAll(target), old);
        QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList({"chart.bmp"}));
    }

    // In a sticky folder another user's writable file takes a temporary file beside it, but
    // the rename over it is refused: that stays an error, and the file stays as it was.
    void refusedRenameInStickyFolderIsAnError() {
        if (geteuid() != 0) QSKIP("needs root to own the file that another user saves over");
        QTemporaryDir dir;
        QVERIFY(OpenToEveryone(dir));
        const QString sticky = dir.filePath(QStringLiteral("sticky"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sticky")));
        QCOMPARE(::chmod(Native(sticky).constData(), 01777), 0);
        const QString target = sticky + QStringLiteral("/shared.txt");
        QCOMPARE(morvik::WriteFileSafely(target, "root's contents\r\n"), QString());
        QCOMPARE(::chmod(Native(target).constData(), 0666), 0);

        const QString problem = AsUnprivilegedUser([&]() -> QString {
            const QString message = morvik::WriteFileSafely(target, "replaced\r\n");
            return message.startsWith(CannotCreatePrefix(target))
                       ? QString()
                       : QStringLiteral("message \"%1\"").arg(message);
        });
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(ReadAll(target), QByteArray("root's contents\r\n"));
        QCOMPARE(QDir(sticky).entryList(QDir::Files | QDir::Hidden), QStringList({"shared.txt"}));
    }
};

QTEST_MAIN(SafeFileTargetsTest)
#include "tst_safe_file_targets.moc"
