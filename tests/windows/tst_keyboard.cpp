// The main window from the keyboard: Enter and Return press the focused button, the focus of a
// step button that is disabled goes on in the keyboard order and never to a "Save...", the
// report keeps the focus across the steps that hide it while they compute, and the report
// shows that it has the focus.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include "support/window_test_support.h"
#include "windows/report_memo.h"

using morvik::AnalysisStep;
using namespace morvik::testing;

namespace {

// A main window shown and active, so that its controls really take the focus.
void Activate(ShownForm& f) {
    f.form().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.form()));
}

QWidget* Memo(const ShownForm& f) {
    return f.control<QWidget>("memoCalcBox");
}

// Presses the button as a screen reader does: through its accessible action, the keyboard
// focus staying where it is. The action clicks a moment later.
void PressAccessibly(QWidget* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    void enterAndReturnPressTheFocusedStepButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    void enterAndReturnPressTheFocusedStepButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        ShownForm f;
        Activate(f);
        DataFiles files;
        f.form().OpenFile(files.write("four.txt", "1 1\n2 2\n3 5\n4 4\n"));
        QPushButton* next = f.button("btnNext");
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::SubtractMean);
        QTest::keyClick(next, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::CovarianceMatrix);
        f.button("btnBack")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.button("btnBack"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::SubtractMean);
        QCOMPARE(f.form().ReportLines()[0], QStringLiteral("Dimension mean:"));
    }

    void enterAndReturnPressTheCommandButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("Open file...") << "btnData"
                                      << "dlgOpenData";
        QTest::newRow("report's Save...") << "btnSaveCalc"
                                          << "dlgSaveCalcBox";
        QTest::newRow("chart's Save...") << "btnSaveGraph"
                                         << "dlgSaveGraph";
    }

    void enterAndReturnPressTheCommandButtons() {
        QFETCH(QString, button);
        QFETCH(QString, dialog);
        ShownForm f;
        Activate(f);
        QPushButton* pressed = f.button(button.toLatin1().constData());
        pressed->setFocus(Qt::TabFocusReason);
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QCOMPARE(FileDialogOpenedBy([pressed, key] { QTest::keyClick(pressed, key); }), dialog);
        }
        // Space, as before.
        QCOMPARE(FileDialogOpenedBy([pressed] { QTest::keyClick(pressed, Qt::Key_Space); }),
                 dialog);
    }

    void returnOnAboutShowsTheAboutWindow() {
        ShownForm f;
        Activate(f);
        QPushButton* about = f.button("btnAbout");
        about->setFocus(Qt::TabFocusReason);
        ModalBoxExpectation expected(
            [](const QWidget& box) { return box.objectName() == QLatin1String("Form2"); });
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            QWidget* window = QApplication::activeModalWidget();
            shown = window != nullptr && window->objectName() == QLatin1String("Form2");
            // The About window closes with Return on its OK.
            if (shown)
                QTest::keyClick(window->findChild<QPushButton*>(QStringLiteral("btnOk")),
                                Qt::Key_Return);
        });
        QTest::keyClick(about, Qt::Key_Return);
        QVERIFY(shown);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // Only a plain Enter or Return presses, and a held key presses once.
    void otherKeysAndHeldKeysDoNotPress() {
        ShownForm f;
        Activate(f);
        DataFiles files;
        f.form().OpenFile(files.write("four.txt", "1 1\n2 2\n3 5\n4 4\n"));
        QPushButton* next = f.button("btnNext");
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(next, Qt::Key_Return, Qt::AltModifier);
        QTest::keyClick(next, Qt::Key_A);
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::ReadDataSet);
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                       true);
        QApplication::sendEvent(next, &held);
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::ReadDataSet);
        // In the report, Return presses nothing.
        Memo(f)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Memo(f), Qt::Key_Return);
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::ReadDataSet);
        QCOMPARE(f.form().focusWidget(), Memo(f));
    }

    // Step 6 disables a focused "Next  >": the focus goes on to the report, the next control
    // in the keyboard order, and neither Space nor Enter there opens a save dialog.
    void disabledNextHandsTheFocusToTheReport() {
        ShownForm f;
        Activate(f);
        DataFiles files;
        AnimationRecorder animation(f.form());
        f.form().OpenFile(files.write("four.txt", "1 1\n2 2\n3 5\n4 4\n"));
        QPushButton* next = f.button("btnNext");
        next->setFocus(Qt::TabFocusReason);
        for (int number = 2; number <= morvik::kStepCount; ++number) {
            next->click();
            QCOMPARE(morvik::StepNumber(f.form().CurrentStep()), number);
        }
        QVERIFY(!next->isEnabled());
        QCOMPARE(QApplication::focusWidget(), Memo(f));
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return})
            QCOMPARE(
                FileDialogOpenedBy([key] { QTest::keyClick(QApplication::focusWidget(), key); }),
                QString());
        QCOMPARE(f.form().CurrentStep(), morvik::kLastStep);
        // Tab goes on from there in the keyboard order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.button("btnSaveCalc"));
    }

    // Back in step 1 a focused "<  Back" is disabled: the focus goes on to "Next  >".
    void disabledBackHandsTheFocusToNext() {
        ShownForm f;
        Activate(f);
        DataFiles files;
        f.form().OpenFile(files.write("four.txt", "1 1\n2 2\n3 5\n4 4\n"));
        f.button("btnNext")->click();
        QPushButton* back = f.button("btnBack");
        back->setFocus(Qt::TabFocusReason);
        back->click();
        QCOMPARE(f.form().CurrentStep(), AnalysisStep::ReadDataSet);
        QVERIFY(!back->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f.button("btnNext"));
    }

    // A step that fails disables "Next  >" as well: the focus goes to the report, also when
    // the failure is reported in a box while the report is hidden.
    void failedStepHandsTheFocusToTheReport_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<AnalysisStep>("failing");
        QTest::addColumn<bool>("box");
        QTest::newRow("no eigenvector")
            << QByteArray("1 0\n-1 0\n0 1\n0 -1\n") << AnalysisStep::Eigenvectors << false;
        QTest::newRow("values too large") << QByteArray("1e200 -1e200\n-1e200 1e200\n3e200 2e200\n")
                                          << AnalysisStep::CovarianceMatrix << true;
    }

    void failedStepHandsTheFocusToTheReport() {
        QFETCH(QByteArray, data);
        QFETCH(AnalysisStep, failing);
        QFETCH(bool, box);
        ShownForm f;
        Activate(f);
        DataFiles files;
        f.form().OpenFile(files.write("data.txt", data));
        QPushButton* next = f.button("btnNext");
        next->setFocus(Qt::TabFocusReason);
        MessageBoxAnswerer answerer;
        WalkTo(f, failing);
        QCOMPARE(f.form().CurrentStep(), failing);
        QVERIFY(!f.form().LastStepSucceeded());
        QCOMPARE(answerer.seen().size(), std::size_t{box ? 1u : 0u});
        QVERIFY(!next->isEnabled());
        // The window's focus, which it has again when it is active again after the box.
        QCOMPARE(f.form().focusWidget(), Memo(f));
    }

    // With the focus in the report, a step started without the keyboard (a mouse click
    // elsewhere does not take it, a screen reader's press action) leaves it there, although
    // the report is hidden while the step computes.
    void reportKeepsTheFocusThroughTheSteps() {
        ShownForm f;
        Activate(f);
        DataFiles files;
        AnimationRecorder animation(f.form());
        f.form().OpenFile(files.write("four.txt", "1 1\n2 2\n3 5\n4 4\n"));
        Memo(f)->setFocus(Qt::TabFocusReason);
        bool hiddenMeanwhile = false;
        animation.onPause = [&](int) { hiddenMeanwhile |= !Memo(f)->isVisible(); };
        for (int number = 2; number <= morvik::kStepCount; ++number) {
            PressAccessibly(f.button("btnNext"));
            QTRY_COMPARE(morvik::StepNumber(f.form().CurrentStep()), number);
            QCOMPARE(QApplication::focusWidget(), Memo(f));
        }
        QVERIFY(hiddenMeanwhile);
        for (int number = morvik::kStepCount - 1; number >= 1; --number) {
            f.button("btnBack")->click();
            QCOMPARE(morvik::StepNumber(f.form().CurrentStep()), number);
            QCOMPARE(QApplication::focusWidget(), Memo(f));
        }
    }

    // Opening a file starts again at step 1 with the focus on "Open file...", as at start.
    void openingAFileFocusesOpenFile() {
        ShownForm f;
        Activate(f);
        DataFiles files;
        f.form().OpenFile(files.write("a.txt", "1 2\n3 4\n"));
        Memo(f)->setFocus(Qt::TabFocusReason);
        f.form().OpenFile(files.write("b.txt", "1 2\n3 5\n"));
        QCOMPARE(QApplication::focusWidget(), f.button("btnData"));
    }

    // The report draws its frame in the highlight colour while it has the focus.
    void reportShowsAFocusFrame() {
        ShownForm f;
        Activate(f);
        QWidget* memo = Memo(f);
        const QColor highlight = memo->palette().color(QPalette::Active, QPalette::Highlight);
        const auto frameColours = [memo] {
            const QImage image = memo->grab().toImage();
            const int w = image.width(), h = image.height();
            return QList<QColor>{image.pixelColor(w / 2, 0), image.pixelColor(0, h / 2),
                                 image.pixelColor(w / 2, h - 1), image.pixelColor(w - 1, h / 2)};
        };
        f.button("btnData")->setFocus(Qt::TabFocusReason);
        for (const QColor& colour : frameColours()) QVERIFY(colour != highlight);
        memo->setFocus(Qt::TabFocusReason);
        QVERIFY(memo->hasFocus());
        for (const QColor& colour : frameColours()) QCOMPARE(colour, highlight);
        f.button("btnData")->setFocus(Qt::TabFocusReason);
        for (const QColor& colour : frameColours()) QVERIFY(colour != highlight);
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
