#pragma once
// A plain-text label drawn left to right whatever its first letters. QLabel takes the direction
// from the text itself, so a file name that begins with Hebrew or Arabic letters would be drawn
// from the right edge, its extension first ("txt.1 name" for "name 1.txt").

#include <QLabel>

namespace morvik {

class LeftToRightLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace morvik
