#include "windows/artwork.h"

#include <QPixmap>
#include <QString>

// Q_INIT_RESOURCE names a function at global scope, so it cannot be used inside the namespace.
static void InitResources() {
    Q_INIT_RESOURCE(resources);
}

namespace morvik {
namespace {

// A help picture and its copies drawn at ratios 2 and 3 ("step3.png", "step3@2x.png", ...).
QIcon HelpPicture(const char* resource) {
    RegisterArtwork();
    const QString path = QString::fromLatin1(resource);
    QIcon icon;
    for (const char* ratio : {"", "@2x", "@3x"}) {
        QPixmap pixmap(QString(path).insert(path.size() - 4, QLatin1String(ratio)));
        // Loading takes the ratio from the "@2x" in the name; QIcon would then file the copy
        // under the 1x size. Each resolution goes in under its size in device pixels.
        pixmap.setDevicePixelRatio(1);
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

void RegisterArtwork() {
    static const bool registered = (InitResources(), true);
    (void)registered;
}

QIcon HelpStep3Picture() {
    return HelpPicture(kHelpStep3Resource);
}

QIcon HelpStep4Picture() {
    return HelpPicture(kHelpStep4Resource);
}

QIcon WindowIcon() {
    RegisterArtwork();
    QIcon icon(QString::fromLatin1(kWindowIconResource));
    icon.addFile(QStringLiteral(":/icon/morvik64.png"));
    icon.addFile(QStringLiteral(":/icon/morvik96.png"));
    return icon;
}

}  // namespace morvik
