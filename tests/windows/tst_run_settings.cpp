// Nothing is kept between runs: what Qt's file dialogs remember (their last folder, their
// history) lives only as long as the run, and never reaches the user's own settings (the file
// ~/.config/QtProject.conf, on Windows the registry).
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "windows/run_settings.h"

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
    void dialogsRememberNothingBeyondTheRun() {
        const QTemporaryDir visited;
        {
            const morvik::RunOnlySettings run;
            QCOMPARE(LastVisited(), QString());
            {
                QFileDialog dialog;
                dialog.setDirectory(visited.path());
            }  // a closed dialog writes its settings
            QVERIFY(LastVisited().contains(QFileInfo(visited.path()).fileName()));
        }
        {
            const morvik::RunOnlySettings nextRun;
            QCOMPARE(LastVisited(), QString());
        }
        // The user's own store: the registry on Windows, given back after the run; on Linux
        // the folder of QSettings' files, which the test pointed at a folder of its own.
        QVERIFY(!LastVisited().contains(QFileInfo(visited.path()).fileName()));
        QVERIFY(!QFileInfo::exists(configHome_.filePath(QStringLiteral("QtProject.conf"))));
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
