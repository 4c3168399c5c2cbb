#pragma once
// A picture label that shows its picture drawn for the device pixel ratio it is painted at:
// sharp on a high-density screen, and the picture itself, pixel for pixel, at ratio 1.

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSize>

namespace morvik {

// `picture` of `size` pixels on a screen of `ratio` device pixels per pixel: its resolution
// drawn for a whole ratio (1, 2 or 3) as it is, otherwise the next larger one (at most the
// largest) smoothly scaled to the screen's pixels.
QPixmap PictureAt(const QIcon& picture, QSize size, qreal ratio);

class SharpPicture : public QLabel {
    Q_OBJECT
  public:
    // `picture` holds the resolutions to choose from; `size` is the picture's size in pixels.
    SharpPicture(const QIcon& picture, QSize size, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowAt(qreal ratio);

    QIcon picture_;
    QSize size_;
    qreal shownRatio_ = 0;
};

}  // namespace morvik
