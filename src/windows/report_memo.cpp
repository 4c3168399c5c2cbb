/*
 * Keeps the report as a list of lines and rebuilds the editor's whole text from it on every
 * change. While the memo is hidden, the rebuild is only marked stale, and showEvent catches up
 * before the memo appears. After each paint, a highlight-coloured focus frame is drawn over the
 * standard one.
 */
#include "windows/report_memo.h"

#include <QPainter>
#include <algorithm>

namespace morvik {

ReportMemo::ReportMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setUndoRedoEnabled(false);
}

void ReportMemo::ClearLines() {
    lines_.clear();
    Refresh();
}

void ReportMemo::AppendLines(const QStringList& lines) {
    lines_.append(lines);
    Refresh();
}

bool ReportMemo::event(QEvent* event) {
    // The frame itself is painted here, outside the scrolled text (which has a widget of its
    // own); the focus mark goes on top of it, in the same paint.
    const bool handled = QPlainTextEdit::event(event);
    if (event->type() == QEvent::Paint && hasFocus()) PaintFocusFrame();
    return handled;
}

void ReportMemo::PaintFocusFrame() {
    // At least one pixel wide, so a memo without a frame still shows focus.
    const int width = std::max(1, frameWidth());
    const QRect r = rect();
    const QColor color = palette().color(QPalette::Active, QPalette::Highlight);
    QPainter painter(this);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), width), color);
    // bottom() is top + height - 1, hence the + 1, so the strip ends on the last row.
    painter.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), color);
    painter.fillRect(QRect(r.left(), r.top(), width, r.height()), color);
    painter.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), color);
}

void ReportMemo::showEvent(QShowEvent* event) {
    // Rebuilds before the base show, so the first visible paint already holds the current lines.
    if (stale_) Refresh();
    QPlainTextEdit::showEvent(event);
}

void ReportMemo::Refresh() {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    // Each list entry becomes one paragraph, so wrapping never merges or splits report lines.
    setPlainText(lines_.join(QLatin1Char('\n')));
}

}  // namespace morvik
