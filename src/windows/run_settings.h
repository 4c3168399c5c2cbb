#pragma once
// Nothing is kept between runs. Qt's file dialogs keep their folder and history in the user's
// settings (on Linux ~/.config/QtProject.conf, on Windows the registry) and read them back when
// they are made; while a RunOnlySettings lives, those settings go to a folder of this run
// alone (on Windows a private registry hive there), removed at its end.

#include <QTemporaryDir>

namespace morvik {

class RunOnlySettings {
  public:
    RunOnlySettings();
    ~RunOnlySettings();
    RunOnlySettings(const RunOnlySettings&) = delete;
    RunOnlySettings& operator=(const RunOnlySettings&) = delete;

  private:
    QTemporaryDir folder_;
};

}  // namespace morvik
