// Qt's own texts follow the desktop's language where Qt's translations are installed; the
// program's own captions stay as they are.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

#include "support/window_test_support.h"
#include "windows/qt_translations.h"

using namespace morvik::testing;

namespace {

// Removes and deletes every QTranslator that is a child of the application object; cleanup calls
// it after each row, so the next language starts from Qt's untranslated texts.
void RemoveQtTranslations() {
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// The "Look in" label of the form's open dialog is one of Qt's own texts, so its wording shows
// which Qt translation, if any, is loaded.
QString LookInCaption(TForm1& form) {
    auto* dialog = form.findChild<QFileDialog*>(QStringLiteral("dlgOpenData"));
    return dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
}

}  // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { RemoveQtTranslations(); }

    void qtTextsFollowTheLanguage_data() {
        QTest::addColumn<QLocale>("language");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("yes");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringLiteral("Suchen in:") << QStringLiteral("&Ja");
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France)
                                << QStringLiteral("Voir dans :") << QStringLiteral("&Oui");
        QTest::newRow("Arabic, right to left")
            << QLocale(QLocale::Arabic, QLocale::Egypt)
            << QStringLiteral("\u0627\u0639\u062b\u0631 \u0641\u064a:")
            << QStringLiteral("&\u0646\u0639\u0645");
        // Qt has no Welsh translation: its texts stay English.
        QTest::newRow("Welsh, untranslated")
            << QLocale(QLocale::Welsh, QLocale::UnitedKingdom) << QStringLiteral("Look in:")
            << QStringLiteral("&Yes");
    }
    void qtTextsFollowTheLanguage() {
        QFETCH(QLocale, language);
        QFETCH(QString, lookIn);
        QFETCH(QString, yes);
        // The German file stands for the whole set: without it the test skips rather than failing
        // every row.
        const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFile::exists(translations + QStringLiteral("/qtbase_de.qm")))
            QSKIP(qPrintable(
                QStringLiteral("Qt's translations are not installed in %1").arg(translations)));
        const bool translated = morvik::InstallQtTranslations(*qApp, language);
        // The result must be true exactly when the row expects a caption other than the English
        // one, so the Welsh row expects false.
        QCOMPARE(translated, lookIn != QStringLiteral("Look in:"));

        ShownForm f;
        // The window keeps its layout: a right-to-left language mirrors Qt's dialogs at most.
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(f.form().layoutDirection(), Qt::LeftToRight);
        QCOMPARE(LookInCaption(f.form()), lookIn);
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("text"),
                        QMessageBox::Yes | QMessageBox::No);
        // The Yes button's text comes from Qt's translations, e.g. "&Ja" under German and "&Yes"
        // under Welsh.
        QCOMPARE(box.button(QMessageBox::Yes)->text(), yes);
        // The program's own captions are not translated.
        QCOMPARE(f.button("btnNext")->text(), QStringLiteral("Next  >"));
        QCOMPARE(f.button("btnData")->text(), QStringLiteral("Open file..."));
    }
};

// Each row of the _data slot runs qtTextsFollowTheLanguage once, followed by cleanup, so
// translators from one language never carry into the next.
QTEST_MAIN(QtTranslationsTest)
#include "tst_qt_translations.moc"
