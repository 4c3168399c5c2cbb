// File names that hold control or format characters or look like markup: wherever the window
// shows a name or a path (the report's file line, the source label, the error boxes) each
// control or format character is U+FFFD and markup is plain text, and the saved report keeps
// one line per line.
#include <sys/stat.h>

#include <QFile>
#include <QTest>
#include <fstream>

#include "support/window_test_support.h"
#include "windows/safe_file.h"

using namespace morvik::testing;

namespace {

// Tab, line feed, C1 NEL, DEL, line and paragraph separators, markup, and format characters
// that disguise a name: the right-to-left override, a zero-width space, a byte order mark, a
// left-to-right isolate and mark.
const QString kName =
    QStringLiteral("a\tb\nc\u0085d\u007fe\u2028f\u2029<b>g\u202Eh\u200Bi\uFEFFj\u2066k\u200El.txt");
const QString kShownName = QStringLiteral(
    "a\uFFFDb\uFFFDc\uFFFDd\uFFFDe\uFFFDf\uFFFD<b>g\uFFFDh\uFFFDi\uFFFDj\uFFFDk\uFFFDl.txt");

}  // namespace

class FileNamesTest : public QObject {
    Q_OBJECT
  private slots:
    void reportLineAndSourceLabel() {
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write(kName, "1 2\n3 4\n"));
        QCOMPARE(f.form().ReportLines().first(), QStringLiteral("File: ") + kShownName);
        QLabel* label = f.label("lblSourceFile");
        QCOMPARE(label->text(), kShownName);
        QCOMPARE(label->textFormat(), Qt::PlainText);

        // The saved report has exactly one CR LF per report line and no other line break.
        {
            FileDialogAnswerer answerer(files.path("report.txt"));
            f.button("btnSaveCalc")->click();
        }
        QByteArray bytes = ReadAll(files.path("report.txt"));
        QCOMPARE(bytes.count("\r\n"), qsizetype(f.form().ReportLines().size()));
        bytes.replace("\r\n", "");
        QVERIFY(!bytes.contains('\r') && !bytes.contains('\n'));
        QVERIFY(!bytes.contains("\u2028") && !bytes.contains("\u2029"));
    }

    void errorBoxes() {
        DataFiles files;
        // A file that cannot be opened.
        {
            ShownForm f;
            MessageBoxAnswerer boxes;
            f.form().OpenFile(files.path(kName));
            QCOMPARE(boxes.seen().size(), std::size_t{1});
            QVERIFY2(boxes.seen()[0].text.contains(QStringLiteral("Can not open file: ") +
                                                   files.path(kShownName)),
                     qPrintable(boxes.seen()[0].text));
            QCOMPARE(boxes.seen()[0].format, Qt::PlainText);
        }
        // A save that fails names the path in its message, shown as plain text.
        const QString missingFolder = files.path(kName) + QStringLiteral("/out.txt");
        QVERIFY(morvik::WriteFileSafely(missingFolder, "x")
                    .startsWith(QStringLiteral("Cannot create file \"%1/out.txt\". ")
                                    .arg(files.path(kShownName))));
        ShownForm f;
        const QString fifo = files.path(QStringLiteral("<b>fifo.txt"));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        MessageBoxAnswerer boxes;
        {
            FileDialogAnswerer answerer(fifo);
            f.button("btnSaveCalc")->click();
        }
        QVERIFY(!boxes.seen().empty());
        const MessageBoxAnswerer::Seen& error = boxes.seen().back();
        QCOMPARE(error.text,
                 QStringLiteral("Cannot create file \"%1\". Not a regular file.").arg(fifo));
        QCOMPARE(error.icon, QMessageBox::Critical);
        QCOMPARE(error.format, Qt::PlainText);
    }

    // A name that begins with right-to-left letters is drawn left to right as a whole: the
    // same pixels as the name behind a left-to-right mark, not from the right edge with its
    // extension first.
    void rightToLeftNameIsShownLeftToRight() {
        const QString name = QStringLiteral("\u05e0\u05ea\u05d5\u05e0\u05d9\u05dd 2.txt");
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write(name, "1 2\n3 4\n"));
        QLabel* label = f.label("lblSourceFile");
        QCOMPARE(label->text(), name);
        QLabel reference(QChar(0x200E) + name);
        reference.setFont(label->font());
        reference.setGeometry(label->geometry());
        reference.setPalette(label->palette());
        const auto picture = [](QWidget* w) {
            return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(picture(label), picture(&reference));
    }

    // A name whose bytes are not UTF-8 (Latin-1 "café") reaches the window with U+FFFD for its
    // undecodable byte, as the dialog shows it. It opens while one name of its folder reads
    // the same; with two such names the error box says why it cannot.
    void namesThatAreNotUtf8() {
        DataFiles files;
        files.write(QStringLiteral("other.txt"), "0 0\n");
        const QByteArray folder = QFile::encodeName(files.path(QString())) + "/";
        const auto writeRaw = [&](const char* rawName) {
            std::ofstream(folder.toStdString() + rawName) << "1 2\n3 4\n5 6\n";
        };
        writeRaw("caf\xe9.txt");
        const QString shown = QFile::decodeName(folder + "caf\xe9.txt");
        QVERIFY(shown.endsWith(QStringLiteral("caf\uFFFD.txt")));
        {
            ShownForm f;
            MessageBoxAnswerer boxes;
            f.form().OpenFile(shown);
            QVERIFY2(boxes.seen().empty(),
                     boxes.seen().empty() ? "" : qPrintable(boxes.seen()[0].text));
            QCOMPARE(f.form().ReportLines().at(2), QStringLiteral("3 data vectors:"));
        }
        writeRaw("caf\xe8.txt");
        ShownForm f;
        MessageBoxAnswerer boxes;
        f.form().OpenFile(shown);
        QCOMPARE(boxes.seen().size(), std::size_t{1});
        QVERIFY2(boxes.seen()[0].text.contains(QStringLiteral("The name is not valid UTF-8")),
                 qPrintable(boxes.seen()[0].text));
    }
};

QTEST_MAIN(FileNamesTest)
#include "tst_file_names.moc"
