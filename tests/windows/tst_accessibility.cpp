// What a screen reader finds in the main window: the chart's name and a description of what it
// shows, updated with each step, and the step, the help lines and the report with their text,
// all reached from the window through the accessibility tree; names that tell the controls
// apart where their captions do not.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QApplication>
#include <QFileDialog>
#include <QLocale>
#include <QTest>
#include <set>

#include "chart/view/chart_widget.h"
#include "support/window_test_support.h"

using namespace morvik::testing;

namespace {

// The visible interfaces under `root`, as "name" or, for text fields, their whole text.
QStringList VisibleTexts(QAccessibleInterface* root) {
    QStringList texts;
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child == nullptr || child->state().invisible) continue;
        if (QAccessibleTextInterface* text = child->textInterface())
            texts.append(text->text(0, text->characterCount()));
        else
            texts.append(child->text(QAccessible::Name));
        texts.append(VisibleTexts(child));
    }
    return texts;
}

// `text` with the locale's decimal separator: the description writes numbers as the axis
// labels do.
QString InLocale(QString text) {
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// The interface under `root` whose name is `name`, or none.
QAccessibleInterface* Named(QAccessibleInterface* root, const QString& name) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child == nullptr) continue;
        if (child->text(QAccessible::Name) == name) return child;
        if (QAccessibleInterface* found = Named(child, name)) return found;
    }
    return nullptr;
}

// Every interface under `root` that takes the keyboard focus and is shown.
void CollectFocusable(QAccessibleInterface* root, std::vector<QAccessibleInterface*>& found) {
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child == nullptr || child->state().invisible) continue;
        if (child->state().focusable) found.push_back(child);
        CollectFocusable(child, found);
    }
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    // The two "Save..." buttons, and the step buttons read without their arrows, have names of
    // their own; every control a screen reader reaches has a name and a description that no
    // other control has. The captions on screen stay as they were.
    void controlsAreToldApart() {
        ShownForm f;
        DataFiles files;
        f.form().OpenFile(files.write("four.txt", "1 1\n2 2\n3 5\n4 4\n"));
        f.button("btnNext")->click();  // every button enabled
        const std::pair<const char*, const char*> named[] = {{"btnSaveCalc", "Save the report"},
                                                             {"btnSaveGraph", "Save the chart"},
                                                             {"btnBack", "Back"},
                                                             {"btnNext", "Next"},
                                                             {"btnData", "Open file..."},
                                                             {"btnAbout", "About..."},
                                                             {"memoCalcBox", "Calculation report"}};
        for (const auto& [object, name] : named) {
            QAccessibleInterface* control =
                QAccessible::queryAccessibleInterface(f.control<QWidget>(object));
            QVERIFY2(control, object);
            QCOMPARE(control->text(QAccessible::Name), QString::fromLatin1(name));
            QVERIFY2(!control->text(QAccessible::Description).isEmpty(), object);
        }
        QCOMPARE(f.button("btnSaveCalc")->text(), QStringLiteral("Save..."));
        QCOMPARE(f.button("btnSaveGraph")->text(), QStringLiteral("Save..."));
        QCOMPARE(f.button("btnBack")->text(), QStringLiteral("<  Back"));
        QCOMPARE(f.button("btnNext")->text(), QStringLiteral("Next  >"));
        QCOMPARE(f.button("btnData")->text(), QStringLiteral("Open file..."));
        QCOMPARE(f.button("btnAbout")->text(), QStringLiteral("About..."));

        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.form());
        std::vector<QAccessibleInterface*> focusable;
        CollectFocusable(window, focusable);
        QCOMPARE(focusable.size(), std::size(named));
        std::set<QString> names, descriptions;
        for (QAccessibleInterface* control : focusable) {
            const QString name = control->text(QAccessible::Name);
            const QString description = control->text(QAccessible::Description);
            QVERIFY2(!name.isEmpty() && names.insert(name).second, qPrintable(name));
            QVERIFY2(!description.isEmpty() && descriptions.insert(description).second,
                     qPrintable(description));
        }

        // Found by its name in the window's tree, each save button is the one it says: its
        // press action opens the report's or the chart's save dialog.
        const std::pair<const char*, const char*> saves[] = {{"Save the report", "dlgSaveCalcBox"},
                                                             {"Save the chart", "dlgSaveGraph"}};
        for (const auto& [name, dialog] : saves) {
            QAccessibleInterface* button = Named(window, QString::fromLatin1(name));
            QVERIFY2(button, name);
            QCOMPARE(button->role(), QAccessible::Button);
            QVERIFY(button->actionInterface());
            QCOMPARE(FileDialogOpenedBy(
                         [button] {
                             button->actionInterface()->doAction(
                                 QAccessibleActionInterface::pressAction());
                         },
                         5000),
                     QString::fromLatin1(dialog));
        }
    }

    void stepsReachTheScreenReader() {
        ShownForm f;
        DataFiles files;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.form());
        QVERIFY(window);
        QAccessibleInterface* chart = Named(window, QStringLiteral("Chart"));
        QVERIFY(chart);
        QCOMPARE(chart->object(), f.form().Chart());
        const auto description = [chart] { return chart->text(QAccessible::Description); };

        f.form().OpenFile(files.write("four.txt", "1 1\n2 2\n3 5\n4 4\n"));
        // Both axes: 1 to 5 with 5 % more on each side.
        QTRY_COMPARE(description(), InLocale(QStringLiteral(
                                        "Scatter chart: 4 data points, X axis from 0.8 to 5.2, "
                                        "Y axis from 0.8 to 5.2")));
        QStringList texts = VisibleTexts(window);
        for (const QString& expected : {QStringLiteral("Step"), QStringLiteral("1"),
                                        QStringLiteral("/") + QString::number(morvik::kStepCount),
                                        QStringLiteral("Read data set"), QStringLiteral("four.txt"),
                                        QStringLiteral("- Open file with data vectors"),
                                        QStringLiteral("- Graph: zoom with LMB, shift with RMB")})
            QVERIFY2(texts.contains(expected), qPrintable(expected));
        QVERIFY(texts.contains(f.form().ReportLines().join('\n')));

        f.button("btnNext")->click();
        QTRY_COMPARE(description(), InLocale(QStringLiteral(
                                        "Scatter chart: 4 data points, X axis from -2.2 to 2.2, "
                                        "Y axis from -2.2 to 2.2")));
        texts = VisibleTexts(window);
        QVERIFY(texts.contains("Subtract the mean"));
        QVERIFY(texts.contains("- Calculate mean for each dimension"));
        QVERIFY(texts.contains(f.form().ReportLines().join('\n')));

        // Steps 3 and 4 show a formula picture instead of the help lines, named in words.
        f.button("btnNext")->click();
        texts = VisibleTexts(window);
        QVERIFY(texts.contains("Covariance matrix"));
        QVERIFY(!texts.contains("- Calculate mean for each dimension"));
        QVERIFY(texts.contains("Covariance formulas"));
        QVERIFY(Named(window, "Covariance formulas")
                    ->text(QAccessible::Description)
                    .contains("cov(x,y) is 1/n times the sum"));
        QVERIFY(texts.contains(f.form().ReportLines().join('\n')));

        AnimationRecorder animation(f.form());
        f.button("btnNext")->click();
        QVERIFY(VisibleTexts(window).contains("Eigenvector formulas"));
        // Step 5 ends with the data points moved onto the principal component.
        f.button("btnNext")->click();
        QTRY_COMPARE(
            description(),
            InLocale(QStringLiteral("Scatter chart: 4 projected points, principal component line "
                                    "from (-1.521; -2.281) to (1.469; 2.204), X axis from -2.281 "
                                    "to 2.204, Y axis from -2.281 to 2.204")));
        // Step 6 turns them onto the X axis.
        f.button("btnNext")->click();
        QTRY_COMPARE(
            description(),
            InLocale(QStringLiteral("Scatter chart: 4 projected points, principal component line "
                                    "from (-5.173; 0) to (5.122; 0), X axis from -5.288 to "
                                    "5.237, Y axis only at 0")));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
