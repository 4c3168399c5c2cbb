#include "windows/sharp_picture.h"

#include <QSizeF>
#include <algorithm>
#include <cmath>

namespace morvik {

QPixmap PictureAt(const QIcon& picture, QSize size, qreal ratio) {
    // Qt's own choice for a ratio such as 1.5 is the smaller resolution scaled up, which blurs.
    constexpr int kLargestDrawnRatio = 3;
    const int drawn = std::clamp(static_cast<int>(std::ceil(ratio)), 1, kLargestDrawnRatio);
    QPixmap pixmap = picture.pixmap(size * drawn, 1.0);
    const QSize device = (QSizeF(size) * ratio).toSize();
    if (pixmap.size() != device && !device.isEmpty())
        pixmap = pixmap.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

SharpPicture::SharpPicture(const QIcon& picture, QSize size, QWidget* parent)
    : QLabel(parent), picture_(picture), size_(size) {
    ShowAt(devicePixelRatioF());
}

void SharpPicture::ShowAt(qreal ratio) {
    shownRatio_ = ratio;
    setPixmap(PictureAt(picture_, size_, ratio));
}

void SharpPicture::paintEvent(QPaintEvent* event) {
    // The ratio changes when the window moves to another screen or the scale factor changes;
    // a paint always follows.
    if (devicePixelRatioF() != shownRatio_) ShowAt(devicePixelRatioF());
    QLabel::paintEvent(event);
}

}  // namespace morvik
