// The About window: its fixed layout, its focus, the ways it closes (and the one that must not),
// and that it comes back where it was left.

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "windows/form2.h"

// Each test slot runs on a fresh TForm2 that init creates and cleanup deletes, so no test inherits
// another's position, focus or visibility.
class TestForm2 : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void windowFrame();
    void labels_data();
    void labels();
    void okButton();
    void okIsTheOnlyFocusableControlAndHasFocusWhenShown();
    void escapeDoesNotClose();
    void closes_data();
    void closes();
    void execReturnsWhenOkIsClicked();
    void reshowKeepsWhereItWasClosed();

  private:
    void ShowAndActivate();
    QPushButton* Ok() const { return form_->findChild<QPushButton*>(QStringLiteral("btnOk")); }

    // A QPointer reads null once the window is destroyed, which lets closes() tell hiding apart
    // from destruction; deleting the null it would then hold does nothing.
    QPointer<TForm2> form_;
};

void TestForm2::init() {
    form_ = new TForm2;
}

void TestForm2::cleanup() {
    delete form_.data();
}

// Focus and key checks need a window that is really active; the wait fails if the platform never
// activates it.
void TestForm2::ShowAndActivate() {
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
}

void TestForm2::windowFrame() {
    QCOMPARE(form_->objectName(), QStringLiteral("Form2"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("About"));
    QVERIFY(form_->isHidden());
    // With size, minimum and maximum all equal, the window cannot be resized.
    QCOMPARE(form_->size(), QSize(405, 217));
    QCOMPARE(form_->minimumSize(), QSize(405, 217));
    QCOMPARE(form_->maximumSize(), QSize(405, 217));
    // This is the place of the first show; reshowKeepsWhereItWasClosed checks that later shows do
    // not go back to it.
    QCOMPARE(form_->pos(), QPoint(385, 271));
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
}

// Each row's tag is a label's object name, because labels() finds the label by the current data
// tag; renaming a row breaks that lookup.
void TestForm2::labels_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<bool>("bold");
    QTest::newRow("Label1") << "Morvik (ver. 0.2)" << QPoint(16, 16) << true;
    QTest::newRow("Label3") << "Principal component analysis for dimensionality reduction in 2D"
                            << QPoint(16, 32) << false;
    QTest::newRow("Label2") << "Educational tool" << QPoint(16, 48) << false;
    QTest::newRow("Label7") << "Authors:" << QPoint(16, 72) << true;
    QTest::newRow("Label4") << "Morvik developers, Morvik contributors" << QPoint(16, 88) << false;
    QTest::newRow("Label5") << "Methodology (with some changes):" << QPoint(16, 112) << true;
    QTest::newRow("Label8") << "L. I. Smith, A tutorial on Principal Components Analysis, 2002"
                            << QPoint(16, 128) << false;
    QTest::newRow("Label6")
        << "http://www.cs.otago.ac.nz/cosc453/student_tutorials/principal_components.pdf"
        << QPoint(16, 144) << false;
}

void TestForm2::labels() {
    QFETCH(QString, text);
    QFETCH(QPoint, topLeft);
    QFETCH(bool, bold);
    // For the row "Label1" this finds the label that must read "Morvik (ver. 0.2)" at (16, 16) in
    // bold.
    const auto* label = form_->findChild<QLabel*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->pos(), topLeft);
    QCOMPARE(label->font().bold(), bold);
    QCOMPARE(label->font().pixelSize(), 11);
    // Sized to its text, on one line, inside the window; the address is plain, not a link.
    QCOMPARE(label->size(), label->sizeHint());
    // A height under two font lines means the text did not wrap.
    QVERIFY(label->height() < 2 * label->fontMetrics().height());
    QVERIFY2(label->geometry().right() < form_->width(),
             qPrintable(QString::number(label->width())));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(!label->openExternalLinks());
}

void TestForm2::okButton() {
    QPushButton* ok = Ok();
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->geometry(), QRect(168, 176, 75, 25));
    // OK is neither default nor auto-default, so Enter and Return close only through OK's own key
    // handling, as closes() exercises with OK focused.
    QVERIFY(!ok->autoDefault());
    QVERIFY(!ok->isDefault());
}

void TestForm2::okIsTheOnlyFocusableControlAndHasFocusWhenShown() {
    for (QWidget* child : form_->findChildren<QWidget*>()) {
        // The loop covers every child widget, layouts' helpers included, so any extra focusable
        // widget fails here.
        if (child != Ok()) QCOMPARE(child->focusPolicy(), Qt::NoFocus);
    }
    ShowAndActivate();
    QVERIFY(Ok()->hasFocus());
}

void TestForm2::escapeDoesNotClose() {
    ShowAndActivate();
    // Escape goes both to the focused button and to the window itself, so that neither of them
    // closes it.
    QTest::keyClick(Ok(), Qt::Key_Escape);
    QTest::keyClick(form_, Qt::Key_Escape);
    QVERIFY(form_->isVisible());
}

void TestForm2::closes_data() {
    // A key pressed on the focused OK button, or 0 for a mouse click on it, or -1 for the title
    // bar's close button.
    QTest::addColumn<int>("key");
    QTest::newRow("mouse click") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("title bar close") << -1;
}

void TestForm2::closes() {
    QFETCH(int, key);
    ShowAndActivate();
    // Key values above zero are real keys, for example Qt::Key_Return; -1 calls close(), which
    // returns true only when the close is accepted.
    if (key == 0)
        QTest::mouseClick(Ok(), Qt::LeftButton);
    else if (key > 0)
        QTest::keyClick(Ok(), Qt::Key(key));
    else
        QVERIFY(form_->close());
    QVERIFY(form_);  // hidden, not destroyed
    QVERIFY(form_->isHidden());
}

void TestForm2::execReturnsWhenOkIsClicked() {
    bool wasModal = false;
    // exec() blocks in its own event loop, so the check and the click are queued on a zero timer
    // to run inside that loop; with form_ as context the call is dropped if the window is gone.
    QTimer::singleShot(0, form_, [this, &wasModal] {
        wasModal = form_->isModal() && QApplication::activeModalWidget() == form_;
        Ok()->click();
    });
    form_->exec();
    // The flag was set while exec ran, showing the window was then the active modal widget.
    QVERIFY(wasModal);
    QVERIFY(form_->isHidden());
}

void TestForm2::reshowKeepsWhereItWasClosed() {
    form_->show();
    QCOMPARE(form_->pos(), QPoint(385, 271));
    // The move comes before the OK click, so the later show must keep (120, 64) and not return to
    // (385, 271).
    form_->move(120, 64);
    Ok()->click();
    QVERIFY(form_->isHidden());
    ShowAndActivate();
    QCOMPARE(form_->pos(), QPoint(120, 64));
    // Focus is on OK again after a reshow, not only on the first show.
    QVERIFY(Ok()->hasFocus());
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
