#pragma once
// Nothing is kept between runs. Qt's file dialogs keep their folder and history in the user's
// settings (on Linux ~/.config/QtProject.conf, on Windows the registry) and read them back when
// they are made. While a RunOnlySettings lives, settings files go to a folder of this run
// alone, removed at its end. The registry of Windows cannot be pointed elsewhere, so the
// main window never destroys its dialogs, and only a destroyed dialog writes (see ~TForm1).

#include <QTemporaryDir>

namespace morvik {

class RunOnlySettings {
  public:
    RunOnlySettings();
    RunOnlySettings(const RunOnlySettings&) = delete;
    RunOnlySettings& operator=(const RunOnlySettings&) = delete;

  private:
    QTemporaryDir folder_;
};

}  // namespace morvik
