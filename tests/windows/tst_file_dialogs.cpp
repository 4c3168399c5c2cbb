// The file dialogs decide a file's type and icon by its name and kind: they never read a file
// to guess its type, since reading a special file (in /proc, /dev, a FIFO) can block for ever.
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "common/system_files.h"
#include "support/window_test_support.h"

using namespace morvik::testing;

namespace {

// Opens a dialog of the window on a folder, without waiting for it to close.
QFileSystemModel* OpenOn(QFileDialog* dialog, const QString& folder) {
    dialog->setDirectory(folder);
    dialog->open();
    return dialog->findChild<QFileSystemModel*>();
}

QString ShownType(QFileSystemModel* model, const QString& path) {
    return model->index(path, 2).data().toString();
}

// Watches a FIFO from another thread and ends any read of it at once, so that a dialog that
// opened it shows up as a failure instead of a hang.
class FifoWatch {
  public:
    explicit FifoWatch(std::string fifo)
        : fifo_(std::move(fifo)), thread_([this] {
              while (!stop_) {
                  if (morvik::test::FifoWasOpenedForReading(fifo_)) opened_ = true;
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    ~FifoWatch() {
        stop_ = true;
        thread_.join();
    }
    bool opened() const { return opened_; }

  private:
    std::string fifo_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> opened_{false};
    std::thread thread_;
};

}  // namespace

class FileDialogsTest : public QObject {
    Q_OBJECT
  private slots:
    // A file without an extension whose first bytes are a PNG picture's.
    void typeComesFromTheNameNotTheContents() {
        const QString name = QStringLiteral("scores");
        const QByteArray contents("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        DataFiles files;
        const QString path = files.write(name, contents);
        ShownForm f;
        for (const char* dialogName : {"dlgOpenData", "dlgSaveCalcBox", "dlgSaveGraph"}) {
            auto* dialog = f.control<QFileDialog>(dialogName);
            QFileSystemModel* model = OpenOn(dialog, QFileInfo(path).path());
            QTRY_VERIFY(!ShownType(model, path).isEmpty());
            const QString byContents = QMimeDatabase().mimeTypeForData(contents).comment();
            QVERIFY2(ShownType(model, path) != byContents,
                     qPrintable(QStringLiteral("%1 shows \"%2\", read from the file")
                                    .arg(QLatin1String(dialogName), byContents)));
            dialog->reject();
        }
    }

    // A FIFO listed in the folder and its path typed into the name field: nothing opens it.
    void aFifoIsListedAndTypedWithoutBeingOpened() {
        DataFiles files;
        const QString folder = QFileInfo(files.write(QStringLiteral("data.txt"), "1 2\n")).path();
        const char* whyNot = nullptr;
        const std::string fifo = morvik::test::MakeFifo(folder.toStdString(), whyNot);
        if (fifo.empty()) QSKIP(whyNot);
        const QString fifoPath = QString::fromStdString(fifo);
        FifoWatch watch(fifo);
        ShownForm f;
        auto* dialog = f.control<QFileDialog>("dlgOpenData");
        QFileSystemModel* model = OpenOn(dialog, folder);
        QTRY_VERIFY(!ShownType(model, fifoPath).isEmpty());
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit != nullptr);
        QTest::keyClicks(edit, fifoPath);
        QTest::qWait(500);  // time for the completer and the folder watcher to act
        dialog->reject();
        QVERIFY2(!watch.opened(), "the dialog opened the FIFO for reading");
    }
};

QTEST_MAIN(FileDialogsTest)
#include "tst_file_dialogs.moc"
