#pragma once
// Shared helpers of the window tests: a shown main window, data files in a temporary folder,
// answering modal dialogs, and recording the animation's repaints and pauses.
//
// Every program linked with these helpers keeps its settings in a folder of its own, as the
// program does (morvik::RunOnlySettings), so that no test reads what the user's settings say
// (a file dialog's last folder) or writes there. It also gets a watchdog for modal boxes: a
// modal box (a message box, a file dialog, any modal dialog or window) that stays open for a
// second during a test function while no test expects it is closed, and the running test
// fails at once with the box's kind, title and text, instead of waiting for the test's
// timeout. A test expects a box while a MessageBoxAnswerer (message boxes), a
// FileDialogAnswerer (file dialogs) or a ModalBoxExpectation of its own is alive.

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "windows/form1.h"
#include "windows/pause.h"
#include "windows/steps.h"

namespace morvik::testing {

// A main window as the program shows it, with its About window.
class ShownForm {
  public:
    ShownForm();
    ~ShownForm();
    TForm1& form() { return *form_; }
    template <typename T>
    T* control(const char* name) const {
        return form_->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    QLabel* label(const char* name) const { return control<QLabel>(name); }

  private:
    std::unique_ptr<TForm1> form_;
    std::unique_ptr<QWidget> about_;
};

// Presses "Next  >" until the window shows step, or until "Next  >" is disabled before.
void WalkTo(ShownForm& f, AnalysisStep step);

// Writes a data file into a temporary folder that lives as long as the object.
class DataFiles {
  public:
    QString write(const QString& name, const QByteArray& bytes);
    QString path(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};

// The whole contents of a file, or nothing when it cannot be read.
QByteArray ReadAll(const QString& path);

// Generates "x y\n" lines of the vectors (i, 2i + 1) for i = 1..count.
QByteArray NumberedVectors(int count);

// While alive, the modal boxes that `claims` accepts are the test's own business: the watchdog
// leaves them open, however long they stay.
class ModalBoxExpectation {
  public:
    explicit ModalBoxExpectation(std::function<bool(const QWidget&)> claims);
    ~ModalBoxExpectation();
    ModalBoxExpectation(const ModalBoxExpectation&) = delete;
    ModalBoxExpectation& operator=(const ModalBoxExpectation&) = delete;
    bool claims(const QWidget& box) const { return claims_(box); }

  private:
    std::function<bool(const QWidget&)> claims_;
};

// What the watchdog says about a modal box it closes: its kind, title and text.
QString DescribeModalBox(const QWidget& box);

// Answers the next modal message boxes by pressing "Yes" or their default-or-first button, and
// remembers what they said.
class MessageBoxAnswerer {
  public:
    MessageBoxAnswerer();
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        Qt::TextFormat format;
    };
    const std::vector<Seen>& seen() const { return seen_; }

  private:
    void poll();
    QTimer timer_;
    std::vector<Seen> seen_;
    ModalBoxExpectation expectation_;
};

// Answers the next modal file dialog: confirms it with the given name, typed as a user
// would type it, or cancels it when the name is empty.
class FileDialogAnswerer {
  public:
    explicit FileDialogAnswerer(QString name);
    bool answered() const { return answered_; }

  private:
    void poll();
    QString name_;
    QTimer timer_;
    bool answered_ = false;
    ModalBoxExpectation expectation_;
};

// The object name of the modal file dialog that `action` opens (cancelled at once), or "".
// An action that only starts a press (a screen reader's press action clicks a moment later)
// is waited for up to `waitMs`.
QString FileDialogOpenedBy(const std::function<void()>& action, int waitMs = 0);

// Replaces the pause function while alive. Records "repaint" for every paint of the chart and
// "pause N" for every pause, and lets a test look at the window at every pause.
class AnimationRecorder {
  public:
    explicit AnimationRecorder(TForm1& form);
    ~AnimationRecorder();
    const QStringList& events() const { return events_; }
    void clear() { events_.clear(); }
    std::function<void(int)> onPause;

  private:
    QStringList events_;
    PauseFunction previous_;
    QMetaObject::Connection connection_;
};

}  // namespace morvik::testing

namespace morvik {
// QCOMPARE names a step as the user sees it: its number and name.
char* toString(AnalysisStep step);
}  // namespace morvik
