#include "windows/fonts.h"

#include <QStringList>
#include <QSysInfo>

namespace morvik {
namespace {

// Liberation Sans is metric-compatible with Arial and hinted well at small sizes; the others
// are fallbacks for systems without it.
const QStringList kSansFamilies = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                   QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")};

// Windows has the layout's own UI face: "MS Sans Serif" is served as Microsoft Sans Serif there.
const QStringList& SansFamilies() {
    static const QStringList families =
        QSysInfo::kernelType() == QStringLiteral("winnt")
            ? QStringList{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif")} +
                  kSansFamilies
            : kSansFamilies;
    return families;
}

QFont SansFont(int pixel_size, QFont::Weight weight) {
    QFont font;
    font.setFamilies(SansFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixel_size);
    font.setWeight(weight);
    font.setStyle(QFont::StyleNormal);
    return font;
}

}  // namespace

QFont UiFont() {
    return SansFont(11, QFont::Normal);
}

QFont UiBoldFont() {
    return SansFont(11, QFont::Bold);
}

QFont HeadingFont() {
    // Families with a real Black face get it; Liberation Sans falls back to its Bold.
    QFont font = SansFont(16, QFont::Black);
    font.setFamilies(QStringList{QStringLiteral("Arial Black")} + SansFamilies());
    return font;
}

}  // namespace morvik
