// The data files in examples/: each reads whole and has the means its source publishes.
#include <QTest>

#include "support/window_test_support.h"

using namespace morvik::testing;

class ExamplesTest : public QObject {
    Q_OBJECT
  private slots:
    void readWholeWithTheirPublishedMeans_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("means");  // X and Y as step 2 writes them
        QTest::newRow("three points") << "three-points.txt" << 3 << QStringList{"3.000", "2.000"};
        QTest::newRow("tutorial") << "tutorial.txt" << 10 << QStringList{"1.810", "1.910"};
        // Fisher's iris, petal length and width: 3.758 and 1.1993.
        QTest::newRow("iris") << "iris-petals.txt" << 150 << QStringList{"3.758", "1.199"};
        // Old Faithful, eruption time and waiting time: 3.4878 and 70.8971.
        QTest::newRow("faithful") << "old-faithful.txt" << 272 << QStringList{"3.488", "70.897"};
        // Ezekiel's cars, speed and stopping distance: 15.40 and 42.98.
        QTest::newRow("cars") << "cars.txt" << 50 << QStringList{"15.400", "42.980"};
    }

    void readWholeWithTheirPublishedMeans() {
        QFETCH(QString, file);
        QFETCH(int, count);
        QFETCH(QStringList, means);
        ShownForm f;
        f.form().OpenFile(QString::fromLocal8Bit(qgetenv("MORVIK_EXAMPLES")) + "/" + file);
        QVERIFY(f.form().LastStepSucceeded());
        QCOMPARE(f.form().ReportLines()[2], QStringLiteral("%1 data vectors:").arg(count));
        f.button("btnNext")->click();
        QCOMPARE(f.form().ReportLines().mid(0, 3),
                 QStringList(
                     {"Dimension mean:", "X dimension: " + means[0], "Y dimension: " + means[1]}));
    }
};

QTEST_MAIN(ExamplesTest)
#include "tst_examples.moc"
