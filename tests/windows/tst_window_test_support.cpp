// What the window tests' support does for every test program: its watchdog for modal boxes
// closes a box that no test expects within seconds and fails the test with the box's title
// and text, instead of hanging the test until its timeout (the boxes are opened in a child run
// of this same program, the test functions of UnexpectedBoxes chosen with --unexpected-boxes,
// whose output and exit status are checked); and the tests never see the user's settings.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <cstring>
#include <vector>

#include "support/window_test_support.h"

using namespace morvik::testing;

namespace {

constexpr char kChildOption[] = "--unexpected-boxes";

// Says that the function went on after the box was closed.
void Continued(const char* what) {
    qInfo("%s returned", what);
}

}  // namespace

// Run in the child only: each function meets a modal box.
class UnexpectedBoxes : public QObject {
    Q_OBJECT
  private slots:
    void messageBox() {
        QMessageBox::warning(nullptr, QStringLiteral("Odd title"),
                             QStringLiteral("Something nobody expected."));
        Continued("QMessageBox::warning");
    }

    // The fatal error of step 1 behind a read that fails: the program's own box.
    void processingErrorOfStep1() {
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.path("missing.txt"));
        Continued("OpenFile");
    }

    void fileDialog() {
        QFileDialog dialog(nullptr, QStringLiteral("Pick a file"), QDir::tempPath());
        dialog.exec();
        Continued("QFileDialog::exec");
    }

    void ownDialog() {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("A dialog of its own"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("First line of it"), &dialog));
        layout->addWidget(new QLabel(QStringLiteral("Second line of it"), &dialog));
        dialog.exec();
        Continued("QDialog::exec");
    }

    // Not a dialog: a window made application modal and waited for.
    void modalWindow() {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Modal window"));
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 60000);
        Continued("the wait for the modal window");
    }

    // A message box during an answered file dialog is still unexpected.
    void messageBoxBesideFileDialogAnswerer() {
        FileDialogAnswerer answerer(QStringLiteral("name.txt"));
        QMessageBox::question(nullptr, QStringLiteral("Question"), QStringLiteral("Replace it?"));
        Continued("QMessageBox::question");
    }

    // Expected boxes are left to the test, however long they take.
    void answeredMessageBoxPasses() {
        MessageBoxAnswerer answerer;
        QMessageBox::information(nullptr, QStringLiteral("Info"), QStringLiteral("Fine."));
        QCOMPARE(answerer.seen().size(), std::size_t{1});
    }

    void expectedBoxPasses() {
        QDialog dialog;
        ModalBoxExpectation expected([&dialog](const QWidget& box) { return &box == &dialog; });
        QTimer::singleShot(2500, &dialog, &QDialog::accept);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }
};

class WindowTestSupportTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt's file dialogs take their first folder from the user's settings: what an earlier
    // program left there (a folder whose files block when read, such as /proc as root) would
    // decide what every test's main window lists. The tests' settings are the run's own.
    void settingsAreTheRunsOwn() {
        if (QSysInfo::kernelType() == QStringLiteral("winnt"))
            QSKIP("the registry, where Qt keeps them on Windows, cannot be pointed elsewhere");
        const QString users =
            QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                .filePath(QStringLiteral("QtProject.conf"));
        const QString used =
            QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
        QVERIFY2(QDir::cleanPath(used) != QDir::cleanPath(users), qPrintable(used));
        QVERIFY2(QDir::cleanPath(used).startsWith(QDir::cleanPath(QDir::tempPath())),
                 qPrintable(used));
    }

    void unexpectedBoxFailsTheTestAtOnce_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("message box")
            << "messageBox"
            << QStringList{"QMessageBox \"Odd title\": \"Something nobody expected.\"",
                           "QMessageBox::warning returned"};
        QTest::newRow("processing error")
            << "processingErrorOfStep1"
            << QStringList{"QMessageBox \"Warning\": \"Processing error:",
                           "File read error. Can not open file: ", "missing.txt",
                           "Application will be closed.", "OpenFile returned"};
        QTest::newRow("file dialog") << "fileDialog"
                                     << QStringList{"QFileDialog \"Pick a file\": \"in the folder ",
                                                    "QFileDialog::exec returned"};
        QTest::newRow("own dialog")
            << "ownDialog"
            << QStringList{
                   "QDialog \"A dialog of its own\": \"First line of it\" \"Second line "
                   "of it\"",
                   "QDialog::exec returned"};
        QTest::newRow("modal window")
            << "modalWindow"
            << QStringList{"QWidget \"Modal window\"", "the wait for the modal window returned"};
        QTest::newRow("message box beside a file dialog answerer")
            << "messageBoxBesideFileDialogAnswerer"
            << QStringList{"QMessageBox \"Question\": \"Replace it?\"",
                           "QMessageBox::question returned"};
    }

    void unexpectedBoxFailsTheTestAtOnce() {
        QFETCH(QString, function);
        QFETCH(QStringList, said);
        QElapsedTimer took;
        took.start();
        const auto [exitCode, output] = RunChild(function);
        QVERIFY2(took.elapsed() < 60000, qPrintable(output));
        QVERIFY2(exitCode != 0, qPrintable(output));
        const QString failure = QStringLiteral("FAIL!  : UnexpectedBoxes::%1() ").arg(function);
        QVERIFY2(output.contains(failure + "Unexpected modal box, closed by the window tests' "
                                           "watchdog: "),
                 qPrintable(output));
        for (const QString& text : said) QVERIFY2(output.contains(text), qPrintable(output));
        // The failure comes before what ran after the box: it was reported at once.
        QVERIFY2(output.indexOf(failure) < output.indexOf(said.last()), qPrintable(output));
        QVERIFY2(output.contains("Totals: 2 passed, 1 failed"), qPrintable(output));
    }

    void expectedBoxesPass_data() {
        QTest::addColumn<QString>("function");
        QTest::newRow("answered") << "answeredMessageBoxPasses";
        QTest::newRow("expected") << "expectedBoxPasses";
    }

    void expectedBoxesPass() {
        QFETCH(QString, function);
        const auto [exitCode, output] = RunChild(function);
        QVERIFY2(exitCode == 0, qPrintable(output));
        QVERIFY2(output.contains("Totals: 3 passed, 0 failed"), qPrintable(output));
    }

  private:
    // Runs one function of UnexpectedBoxes in a child process on this process's platform;
    // returns its exit status and its test log. The log goes through a file: a Windows
    // program's standard output does not always reach a pipe (under wine it does not).
    static std::pair<int, QString> RunChild(const QString& function) {
        QTemporaryDir folder;
        const QString log = folder.filePath(QStringLiteral("log.txt"));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildOption), QStringLiteral("-platform"),
                     QGuiApplication::platformName(), QStringLiteral("-o"),
                     QDir::toNativeSeparators(log) + QStringLiteral(",txt"), function});
        const bool ended = child.waitForFinished(120000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        const QString said = QString::fromUtf8(ReadAll(log));
        if (!ended) return {-1, QStringLiteral("the child did not end within 120 s: ") + said};
        return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1, said};
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    std::vector<char*> args(argv, argv + argc);
    if (args.size() > 1 && std::strcmp(args[1], kChildOption) == 0) {
        args.erase(args.begin() + 1);
        UnexpectedBoxes boxes;
        return QTest::qExec(&boxes, static_cast<int>(args.size()), args.data());
    }
    WindowTestSupportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_test_support.moc"
