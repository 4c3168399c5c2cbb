// Generates the committed artwork: the two help pictures and the window icon, each at device
// pixel ratios 1, 2 and 3 for the window (step3.png, step3@2x.png, ...; morvik32.png,
// morvik64.png, morvik96.png), larger icons for the desktop's icon theme, and the Windows
// program icon (windows/morvik.ico beside the icons folder: 16, 32, 48 and 256 pixels).
//
//   morvik-artwork <resources dir> <packaging icons dir>

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include "help_pictures.h"
#include "ico.h"
#include "pixel_icon.h"
#include "png4.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: morvik-artwork <resources dir> <packaging icons dir>\n";
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const QString icons = QString::fromLocal8Bit(argv[2]);

    bool ok = true;
    const auto write = [&ok](const QImage& image, const QString& path) {
        ok = artwork::WritePng4(image, path) && ok;
    };
    const QImage icon = artwork::Icon();
    for (int ratio : {1, 2, 3}) {
        const QString suffix = ratio == 1 ? QString() : QStringLiteral("@%1x").arg(ratio);
        write(artwork::CovariancePicture(ratio), resources + "/help/step3" + suffix + ".png");
        write(artwork::EigenvectorPicture(ratio), resources + "/help/step4" + suffix + ".png");
        write(artwork::Enlarge(icon, ratio),
              QStringLiteral("%1/icon/morvik%2.png").arg(resources).arg(32 * ratio));
    }
    for (int size : {64, 128, 256})
        write(artwork::Enlarge(icon, size / 32),
              QStringLiteral("%1/morvik%2.png").arg(icons).arg(size));
    // Windows shows 16 and 48 pixels in lists and Explorer; the pixel letters are smoothed there.
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    const QList<QImage> windowsSizes = {
        argb.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), argb,
        artwork::Enlarge(icon, 3)
            .convertToFormat(QImage::Format_ARGB32)
            .scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        artwork::Enlarge(icon, 8).convertToFormat(QImage::Format_ARGB32)};
    ok = artwork::WriteIco(windowsSizes, icons + "/../windows/morvik.ico") && ok;
    if (!ok) err << "morvik-artwork: a picture could not be written\n";
    return ok ? 0 : 1;
}
