// The main window's own commands and resize rules: opening through the dialog, saving the
// report and the chart, About, and the square chart.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <csignal>

#include "analysis/step_reports.h"
#include "chart/model/series_look.h"
#include "chart/view/chart_widget.h"
#include "common/file_size_limit.h"
#include "support/window_test_support.h"

using namespace morvik::testing;

// Each slot builds its own shown window, and the answerer objects reply to the modal dialogs the
// clicked buttons open.
class CommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void openThroughTheDialog() {
        ShownForm f;
        DataFiles files;
        const QString path = files.write("dialog.txt", "1 2\n");
        auto* dialog = f.control<QFileDialog>("dlgOpenData");
        // The dialog offers text files first and every file second.
        QCOMPARE(dialog->nameFilters(), QStringList({"Text file (*.txt)", "All files (*)"}));
        {
            // Scoped so this answerer is gone before the second one is made; an empty answer
            // leaves no file opened, as the label check shows.
            FileDialogAnswerer answerer(QString{});
            f.button("btnData")->click();
            QVERIFY(answerer.answered());
            QCOMPARE(f.label("lblSourceFile")->text(), QStringLiteral("no file"));
        }
        FileDialogAnswerer answerer(path);
        f.button("btnData")->click();
        QCOMPARE(f.label("lblSourceFile")->text(), QStringLiteral("dialog.txt"));
        // Each data vector is listed with its two values joined by "; ".
        QCOMPARE(f.form().ReportLines().last(), QStringLiteral("1; 2"));
    }

    void savedReportBytes() {
        ShownForm f;
        DataFiles files;
        const QString target = files.path("report");  // the default extension is added
        {
            FileDialogAnswerer answerer(target);
            f.button("btnSaveCalc")->click();
        }
        // Saving before any file is opened writes the empty report, so the file has no bytes at
        // all.
        QCOMPARE(ReadAll(target + ".txt"), QByteArray());  // an empty report: an empty file

        // A file name long enough to wrap the first report line on screen stays one line.
        const QString longName =
            QStringLiteral("a-rather-long-file-name-that-wraps-in-the-report-memo.txt");
        f.form().OpenFile(files.write(longName, "1 2\n3 4\n"));
        {
            FileDialogAnswerer answerer(files.path("step1.txt"));
            f.button("btnSaveCalc")->click();
        }
        // The saved report keeps each report line as one line ending in CR LF, whatever wrapping
        // the memo shows on screen.
        QCOMPARE(ReadAll(files.path("step1.txt")),
                 "File: " + longName.toUtf8() + "\r\n\r\n2 data vectors:\r\n" +
                     QByteArray::fromStdString(morvik::ListingCapLine()) +
                     "\r\n\r\n1; 2\r\n3; 4\r\n");
    }

    void savedChartIsA24BitBitmapOfTheChart() {
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write("a.txt", "1 2\n3 4\n5 0\n"));
        {
            FileDialogAnswerer answerer(files.path("chart"));
            f.button("btnSaveGraph")->click();
        }
        // The ".bmp" extension is added to the chosen name.
        const QByteArray bytes = ReadAll(files.path("chart.bmp"));
        QVERIFY(bytes.startsWith("BM"));
        // In a BMP header the bits-per-pixel field is the little-endian 16-bit value at byte
        // offset 28.
        QCOMPARE(quint16(uchar(bytes[28]) | uchar(bytes[29]) << 8), quint16(24));  // bits per pixel
        QImage image;
        QVERIFY(image.loadFromData(bytes, "BMP"));
        // The bitmap has the chart's size at the start height, 500 by 500.
        QCOMPARE(image.size(), QSize(500, 500));
        QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
        const morvik::chart::Rgb data = morvik::chart::kDataPointColour;
        bool dataColour = false;
        // Stops at the first pixel in the data point colour; one is enough to show the points were
        // drawn.
        for (int y = 0; y < image.height() && !dataColour; ++y) {
            for (int x = 0; x < image.width() && !dataColour; ++x)
                dataColour = image.pixelColor(x, y) == QColor(data.r, data.g, data.b);
        }
        QVERIFY(dataColour);
    }

    // A write that fails half-way (here: the file size limit) leaves the previous file whole.
    void failedWriteKeepsThePreviousFile() {
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write("a.txt", NumberedVectors(50)));
        const QString kept = files.write("kept.txt", "previous contents\n");
        // Skips on systems where no file size limit can be set; the data and the kept file are
        // already written by then.
        if (const char* whyNot = morvik::test::WhyNoFileSizeLimit()) QSKIP(whyNot);
        MessageBoxAnswerer boxes;
        {
            // A limit of 64 is far below the size of the 50-vector report, so the write fails
            // part-way; leaving the scope lifts the limit before the checks.
            const morvik::test::FileSizeLimit full(64);
            FileDialogAnswerer answerer(kept);
            f.button("btnSaveCalc")->click();
        }
        QCOMPARE(boxes.seen().size(), std::size_t{2});  // the overwrite question, then the error
        QCOMPARE(boxes.seen()[1].text, QStringLiteral("Stream write error."));
        QCOMPARE(ReadAll(kept), QByteArray("previous contents\n"));
        // Only a.txt and kept.txt remain in the folder.
        QCOMPARE(QDir(files.path("")).entryList(QDir::Files).size(), 2);  // no temporary left
    }

    void resizeKeepsTheChartSquare() {
        ShownForm f;
        QWidget& w = f.form();
        auto* chart = f.control<QWidget>("chrtGraph");
        auto* memo = f.control<QWidget>("memoCalcBox");
        // The start size places the chart at x = 275 with a 12-pixel margin above it.
        QCOMPARE(w.size(), QSize(786, 555));
        QCOMPARE(chart->geometry(), QRect(275, 12, 500, 500));

        w.resize(w.width(), 655);
        // The chart follows the height: 655 - 55 = 600, and the width becomes 275 + 600 + 12 =
        // 887.
        QCOMPARE(chart->geometry(), QRect(275, 12, 600, 600));
        QCOMPARE(w.size(), QSize(275 + 600 + 12, 655));
        // The memo grows by the same 100 pixels as the window.
        QCOMPARE(memo->height(), 185 + 100);
        for (const char* name : {"btnSaveCalc", "btnAbout", "btnSaveGraph"})
            QCOMPARE(f.button(name)->y(), 620);
        QCOMPARE(f.control<QWidget>("chbxShowProjectionLines")->y(), 620);
        // The step buttons and the help box stay where they were.
        for (const char* name : {"btnBack", "btnNext", "btnData"})
            QCOMPARE(f.button(name)->y() < 150, true);
        QCOMPARE(f.control<QWidget>("gbxHelpBox")->geometry(), QRect(16, 160, 241, 129));

        // The width is set by the height, so the extra 50 is dropped and 887 stays.
        w.resize(w.width() + 50, w.height());  // a width of its own is refused
        QCOMPARE(w.width(), 887);
        w.resize(w.width(), 300);  // never below the start height
        QCOMPARE(w.height(), 555);
        // Back at 555, the chart shrinks to 500 again.
        QCOMPARE(chart->geometry(), QRect(275, 12, 500, 500));
    }

    void layoutAndKeyboardOrder() {
        ShownForm f;
        // memoCalcBox and imgHelpStep3 are placed inside their group boxes, so their positions are
        // relative to those boxes.
        const std::pair<const char*, QRect> placed[] = {
            {"btnBack", {16, 72, 75, 25}},        {"btnNext", {112, 72, 75, 25}},
            {"btnData", {16, 120, 97, 20}},       {"gbxHelpBox", {16, 160, 241, 129}},
            {"gbxCalcBox", {16, 304, 241, 209}},  {"memoCalcBox", {8, 16, 225, 185}},
            {"btnSaveCalc", {16, 520, 65, 20}},   {"btnAbout", {192, 520, 65, 20}},
            {"btnSaveGraph", {275, 520, 65, 20}}, {"imgHelpStep3", {8, 18, 225, 98}},
        };
        for (const auto& [name, rect] : placed)
            QCOMPARE(f.control<QWidget>(name)->geometry(), rect);
        auto* check = f.control<QCheckBox>("chbxShowProjectionLines");
        // At the start the projection-lines box is checked, disabled and hidden.
        QVERIFY(check->isChecked() && !check->isEnabled() && check->isHidden());
        for (QPushButton* button :
             f.form().findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            // No direct-child button is default or auto-default.
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
        // With every button enabled, Tab visits them in the documented order.
        DataFiles files;
        f.form().OpenFile(files.write("a.txt", "1 2\n3 4\n"));
        // After opening a file and one step, Back, Next and both save buttons are enabled.
        f.button("btnNext")->click();
        QStringList order;
        QWidget* widget = f.button("btnBack");
        // Follows the focus chain and skips widgets that are hidden, disabled or not reachable by
        // Tab, collecting seven names.
        for (int i = 0; i < 7; ++i) {
            order << widget->objectName();
            widget = widget->nextInFocusChain();
            while (!(widget->isVisible() && widget->isEnabled() &&
                     (widget->focusPolicy() & Qt::TabFocus))) {
                widget = widget->nextInFocusChain();
            }
        }
        QCOMPARE(order, QStringList({"btnBack", "btnNext", "memoCalcBox", "btnSaveCalc",
                                     "btnSaveGraph", "btnData", "btnAbout"}));
    }
};

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
