#include "support/window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "chart/view/chart_widget.h"
#include "windows/form2.h"
#include "windows/run_settings.h"

namespace morvik::testing {

namespace {

// How often the watchdog looks, and how long a box may stay open before it is closed: long
// enough for a test's own handler of the box (a timer already due) to come first.
constexpr int kWatchdogTickMs = 100;
constexpr qint64 kUnexpectedAfterMs = 1000;

std::vector<const ModalBoxExpectation*>& Expectations() {
    static std::vector<const ModalBoxExpectation*> expectations;
    return expectations;
}

bool Expected(const QWidget& box) {
    const auto& expectations = Expectations();
    return std::any_of(expectations.begin(), expectations.end(),
                       [&box](const ModalBoxExpectation* e) { return e->claims(box); });
}

// Closes a modal box so that the exec() or the loop waiting for it returns. A dialog that
// refuses to be rejected is hidden, which ends its exec() as well.
void CloseModalBox(QWidget& box) {
    if (auto* dialog = qobject_cast<QDialog*>(&box))
        dialog->reject();
    else
        box.close();
    if (box.isVisible()) box.hide();
}

// Looks for a modal box that no test expects, closes it and fails the running test with what
// the box said. The failure is recorded at once (QTest::qFail from this timer, which marks the
// test function failed and prints the box's text); the test function then goes on from the
// returned exec() to its end, where QtTest reports it as failed.
class ModalBoxWatchdog : public QObject {
  public:
    explicit ModalBoxWatchdog(QObject* parent) : QObject(parent) {
        connect(&timer_, &QTimer::timeout, this, [this] { check(); });
        timer_.start(kWatchdogTickMs);
    }

  private:
    void check() {
        QWidget* box = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr
                           ? QApplication::activeModalWidget()
                           : nullptr;
        // Only during a test function (QtTest's own functions included): programs that link
        // these helpers without running QtTest are left alone.
        if (box == nullptr || !box->isVisible() || QTest::currentTestFunction() == nullptr ||
            Expected(*box)) {
            seen_ = nullptr;
            return;
        }
        if (box != seen_) {
            seen_ = box;
            openFor_.start();
            return;
        }
        if (openFor_.elapsed() < kUnexpectedAfterMs) return;
        seen_ = nullptr;
        const QByteArray report = DescribeModalBox(*box).toUtf8();
        CloseModalBox(*box);
        QTest::qFail(report.constData(), __FILE__, __LINE__);
    }

    QTimer timer_;
    QPointer<QWidget> seen_;
    QElapsedTimer openFor_;
};

// The settings of the run's application object: in a folder of its own, removed with it.
class RunSettingsHolder : public QObject {
  public:
    explicit RunSettingsHolder(QObject* parent) : QObject(parent) {}

  private:
    morvik::RunOnlySettings settings_;
};

// Run at the start of every application object of a program linked with these helpers: the
// watchdog, and settings of the run alone. Qt's file dialogs read their last folder from the
// user's settings (~/.config/QtProject.conf) when they are made, and the main window makes
// three: the folder an earlier program left there would be listed by every test, and Qt's
// dialog reads the files of the folder it lists on the GUI thread (/proc/kmsg, read as root,
// never returns).
void PrepareWindowTestRun() {
    new RunSettingsHolder(QCoreApplication::instance());
    new ModalBoxWatchdog(QCoreApplication::instance());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(PrepareWindowTestRun)

ModalBoxExpectation::ModalBoxExpectation(std::function<bool(const QWidget&)> claims)
    : claims_(std::move(claims)) {
    Expectations().push_back(this);
}

ModalBoxExpectation::~ModalBoxExpectation() {
    auto& expectations = Expectations();
    expectations.erase(std::remove(expectations.begin(), expectations.end(), this),
                       expectations.end());
}

QString DescribeModalBox(const QWidget& box) {
    QStringList texts;
    if (const auto* message = qobject_cast<const QMessageBox*>(&box)) {
        for (const QString& text :
             {message->text(), message->informativeText(), message->detailedText()}) {
            if (!text.isEmpty()) texts << text;
        }
    } else if (const auto* dialog = qobject_cast<const QFileDialog*>(&box)) {
        texts << QStringLiteral("in the folder ") +
                     QDir::toNativeSeparators(dialog->directory().absolutePath());
    } else {
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            if (label->isVisibleTo(&box) && !label->text().isEmpty()) texts << label->text();
        }
    }
    return QStringLiteral(
               "Unexpected modal box, closed by the window tests' watchdog: %1 \"%2\": "
               "\"%3\"")
        .arg(QString::fromLatin1(box.metaObject()->className()), box.windowTitle(),
             texts.join(QStringLiteral("\" \"")));
}

ShownForm::ShownForm() : form_(std::make_unique<TForm1>()) {
    about_ = std::make_unique<TForm2>(form_.get());
    form_->SetAboutWindow(about_.get());
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) qWarning("main window not exposed");
}

ShownForm::~ShownForm() {
    about_.reset();
    form_.reset();
}

void WalkTo(ShownForm& f, AnalysisStep step) {
    QPushButton* next = f.button("btnNext");
    while (StepIndex(f.form().CurrentStep()) < StepIndex(step) && next->isEnabled()) next->click();
}

QString DataFiles::write(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write test data file");
    }
    return file.fileName();
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray NumberedVectors(int count) {
    QByteArray bytes;
    for (int i = 1; i <= count; ++i)
        bytes += QByteArray::number(i) + ' ' + QByteArray::number(2 * i + 1) + '\n';
    return bytes;
}

MessageBoxAnswerer::MessageBoxAnswerer()
    : expectation_(
          [](const QWidget& box) { return qobject_cast<const QMessageBox*>(&box) != nullptr; }) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(10);
}

void MessageBoxAnswerer::poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat()});
    // Questions (such as replacing an existing file) are answered "Yes".
    QAbstractButton* button = box->button(QMessageBox::Yes);
    if (button == nullptr) button = box->defaultButton();
    if (button == nullptr && !box->buttons().isEmpty()) button = box->buttons().first();
    if (button != nullptr) button->click();
}

// Expects file dialogs as long as it answers them.
FileDialogAnswerer::FileDialogAnswerer(QString name)
    : name_(std::move(name)), expectation_([this](const QWidget& box) {
          return timer_.isActive() && qobject_cast<const QFileDialog*>(&box) != nullptr;
      }) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(10);
}

void FileDialogAnswerer::poll() {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    if (answered_) {
        // The dialog refused the name: cancel it rather than hang the test.
        qWarning("the file dialog did not take \"%s\"", qPrintable(name_));
        dialog->reject();
        return;
    }
    answered_ = true;
    if (name_.isEmpty()) {
        timer_.stop();
        dialog->reject();
        return;
    }
    // Typed into the name field, as a user would.
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        edit->setText(name_);
    } else {
        dialog->selectFile(name_);
    }
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept is protected
}

AnimationRecorder::AnimationRecorder(TForm1& form) {
    previous_ = SetPauseFunction([this](int ms) {
        events_.append(QStringLiteral("pause %1").arg(ms));
        if (onPause) onPause(ms);
    });
    connection_ = QObject::connect(form.Chart(), &chart::ChartWidget::repainted,
                                   [this] { events_.append(QStringLiteral("repaint")); });
}

AnimationRecorder::~AnimationRecorder() {
    QObject::disconnect(connection_);
    SetPauseFunction(previous_);
}

QString FileDialogOpenedBy(const std::function<void()>& action, int waitMs) {
    ModalBoxExpectation expected(
        [](const QWidget& box) { return qobject_cast<const QFileDialog*>(&box) != nullptr; });
    QString opened;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->objectName();
            dialog->reject();
        }
    });
    poll.start(10);
    action();
    if (waitMs > 0) (void)QTest::qWaitFor([&opened] { return !opened.isEmpty(); }, waitMs);
    return opened;
}

}  // namespace morvik::testing

char* morvik::toString(AnalysisStep step) {
    return QTest::toString(QStringLiteral("%1 \"%2\"")
                               .arg(StepNumber(step))
                               .arg(QString::fromLatin1(RowOf(step).Name)));
}
