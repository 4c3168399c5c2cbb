#include "windows/run_settings.h"

#include <QSettings>

namespace morvik {

RunOnlySettings::RunOnlySettings() {
    // Settings in files (every format on Unix) go to this run's folder.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, folder_.path());
        QSettings::setPath(format, QSettings::SystemScope, folder_.path());
    }
}

}  // namespace morvik
