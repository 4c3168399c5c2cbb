/*
 * Draws plain-text labels with the text direction forced left to right. Rich or markdown text goes
 * to QLabel's own painting unchanged.
 */
#include "windows/left_to_right_label.h"

#include <QPainter>
#include <QStyle>

namespace morvik {

void LeftToRightLabel::paintEvent(QPaintEvent* event) {
    if (textFormat() != Qt::PlainText) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const int m = margin();
    const QRect area = contentsRect().adjusted(m, m, -m, -m);
    // TextForceLeftToRight overrides the direction Qt takes from the text's first strong letter.
    // The set alignment is kept.
    style()->drawItemText(&painter, area, alignment() | Qt::TextForceLeftToRight, palette(),
                          isEnabled(), text(), foregroundRole());
}

}  // namespace morvik
