#include "windows/run_settings.h"

#include <QDir>
#include <QSettings>

#include "analysis/platform.h"

namespace morvik {

RunOnlySettings::RunOnlySettings() {
    // Settings in files (every format on Unix) go to this run's folder, and so does the
    // registry of Windows.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, folder_.path());
        QSettings::setPath(format, QSettings::SystemScope, folder_.path());
    }
    platform::KeepUserSettingsIn(QDir::toNativeSeparators(folder_.path()).toUtf8().toStdString());
}

RunOnlySettings::~RunOnlySettings() {
    platform::ReleaseUserSettings();
}

}  // namespace morvik
