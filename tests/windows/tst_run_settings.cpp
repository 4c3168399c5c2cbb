// Nothing is kept between runs: what Qt's file dialogs remember (their last folder, their
// history) never reaches the user's own settings (~/.config/QtProject.conf, on Windows the
// registry), and a run starts without what an earlier one left there.
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "support/window_test_support.h"
#include "windows/run_settings.h"

using namespace morvik::testing;

namespace {

QString LastVisited() {
    return QSettings(QSettings::UserScope, QStringLiteral("QtProject"))
        .value(QStringLiteral("FileDialog/lastVisited"))
        .toString();
}

}  // namespace

class RunSettingsTest : public QObject {
    Q_OBJECT
  private slots:
    // The user's store: on Linux the folder of QSettings' files, pointed by the test at a
    // folder of its own; on Windows the registry.
    void theWindowsDialogsWriteNothingToTheUsersStore() {
        const QString before = LastVisited();
        DataFiles files;
        const QString data = files.write(QStringLiteral("data.txt"), "1 2\n3 4\n");
        {
            ShownForm f;
            FileDialogAnswerer answerer(data);
            f.button("btnData")->click();
            QVERIFY(answerer.answered());
        }
        QCOMPARE(LastVisited(), before);
        QVERIFY(!QFileInfo::exists(configHome_.filePath(QStringLiteral("QtProject.conf"))));
    }

    // What a dialog wrote in one run is not there for the next.
    void aRunStartsWithNothingFromAnEarlierOne() {
        if (QSysInfo::kernelType() == QStringLiteral("winnt")) {
            QSKIP(
                "the registry cannot be pointed elsewhere: what other Qt programs left there "
                "is read (Morvik itself writes nothing there)");
        }
        {
            QSettings earlier(QSettings::UserScope, QStringLiteral("QtProject"));
            earlier.setValue(QStringLiteral("FileDialog/lastVisited"),
                             QStringLiteral("file:///proc"));
        }
        const morvik::RunOnlySettings run;
        QCOMPARE(LastVisited(), QString());
    }

  public:
    RunSettingsTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configHome_.path());
    }

  private:
    QTemporaryDir configHome_;
};

QTEST_MAIN(RunSettingsTest)
#include "tst_run_settings.moc"
