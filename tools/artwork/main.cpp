// Generates the committed artwork: the two help pictures and the window icon, each at device
// pixel ratios 1, 2 and 3 for the window (step3.png, step3@2x.png, ...; morvik32.png,
// morvik64.png, morvik96.png), and larger icons for the desktop's icon theme.
//
//   morvik-artwork <resources dir> <packaging icons dir>

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include "help_pictures.h"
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
    if (!ok) err << "morvik-artwork: a picture could not be written\n";
    return ok ? 0 : 1;
}
