// The pictures compiled into the program: 16-colour bitmaps drawn at one, two and three device
// pixels per pixel, the resolution a screen's ratio gets, and the label that shows them. CTest
// runs this at the scale factors 1, 1.5 and 2.

#include <QImage>
#include <QPixmap>
#include <QtTest>

#include "windows/artwork.h"
#include "windows/sharp_picture.h"

namespace {

QImage Rgb(const QImage& image) {
    QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    rgb.setDevicePixelRatio(1);
    return rgb;
}

}  // namespace

class ArtworkTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { morvik::RegisterArtwork(); }

    void bitmaps_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("corner");
        // White paper behind the formulas; the icon's background is transparent.
        for (int ratio : {1, 2, 3}) {
            const QString at = ratio == 1 ? QString() : QStringLiteral("@%1x").arg(ratio);
            for (const char* step : {"3", "4"})
                QTest::addRow("help step %s at %d", step, ratio)
                    << QStringLiteral(":/help/step%1%2.png").arg(QLatin1String(step), at)
                    << QSize(225, 98) * ratio << qRgb(255, 255, 255);
            QTest::addRow("window icon at %d", ratio)
                << QStringLiteral(":/icon/morvik%1.png").arg(32 * ratio) << QSize(32, 32) * ratio
                << qRgba(0, 0, 0, 0);
        }
    }

    void bitmaps() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(QRgb, corner);
        const QImage image(path);
        QCOMPARE(image.size(), size);
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        QVERIFY(image.colorCount() <= 16);
        QCOMPARE(image.pixel(0, 0), corner);
    }

    // At a ratio the pictures were drawn for, the screen gets that bitmap pixel for pixel (so
    // ratio 1 shows exactly the 96-dpi picture); in between, the next larger one scaled down.
    void resolutionForRatio_data() {
        QTest::addColumn<QIcon>("picture");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("deviceSize");
        QTest::addColumn<QString>("bitmap");  // empty: scaled

        const QIcon step3 = morvik::HelpStep3Picture(), step4 = morvik::HelpStep4Picture();
        const QIcon icon = morvik::WindowIcon();
        const QSize help(225, 98);
        QTest::newRow("step 3 at 1") << step3 << help << 1.0 << help << ":/help/step3.png";
        QTest::newRow("step 4 at 1") << step4 << help << 1.0 << help << ":/help/step4.png";
        QTest::newRow("step 3 at 1.5") << step3 << help << 1.5 << QSize(338, 147) << "";
        QTest::newRow("step 3 at 2") << step3 << help << 2.0 << help * 2 << ":/help/step3@2x.png";
        QTest::newRow("step 4 at 2") << step4 << help << 2.0 << help * 2 << ":/help/step4@2x.png";
        QTest::newRow("step 4 at 2.5") << step4 << help << 2.5 << QSize(563, 245) << "";
        QTest::newRow("step 4 at 3") << step4 << help << 3.0 << help * 3 << ":/help/step4@3x.png";
        QTest::newRow("icon at 1")
            << icon << QSize(32, 32) << 1.0 << QSize(32, 32) << ":/icon/morvik32.png";
        QTest::newRow("icon at 1.5") << icon << QSize(32, 32) << 1.5 << QSize(48, 48) << "";
        QTest::newRow("icon at 2")
            << icon << QSize(32, 32) << 2.0 << QSize(64, 64) << ":/icon/morvik64.png";
    }

    void resolutionForRatio() {
        QFETCH(QIcon, picture);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        QFETCH(QSize, deviceSize);
        QFETCH(QString, bitmap);
        const QPixmap pixmap = morvik::PictureAt(picture, size, ratio);
        QCOMPARE(pixmap.size(), deviceSize);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
        if (!bitmap.isEmpty()) QCOMPARE(Rgb(pixmap.toImage()), Rgb(QImage(bitmap)));
    }

    // The label shows the resolution for the screen it is on, at the picture's own size.
    void labelFollowsItsScreen() {
        QWidget window;
        auto* label = new morvik::SharpPicture(morvik::HelpStep3Picture(), QSize(225, 98), &window);
        label->setGeometry(0, 0, 225, 98);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const qreal ratio = label->devicePixelRatioF();
        QTRY_COMPARE(label->pixmap().devicePixelRatio(), ratio);
        QCOMPARE(label->pixmap().size(),
                 morvik::PictureAt(morvik::HelpStep3Picture(), QSize(225, 98), ratio).size());
        QCOMPARE(label->sizeHint(), QSize(225, 98));
        qInfo("device pixel ratio %g", ratio);
    }
};

QTEST_MAIN(ArtworkTest)
#include "tst_artwork.moc"
