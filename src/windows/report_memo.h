#pragma once
// The calculation report: a list of whole lines shown in a read-only, word-wrapping memo.
// The list is the source of truth; wrapping is display only, so appending addresses whole
// report lines. With the keyboard focus the memo's frame is drawn in the highlight colour.

#include <QPlainTextEdit>
#include <QStringList>

namespace morvik {

class ReportMemo : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit ReportMemo(QWidget* parent = nullptr);

    const QStringList& Lines() const { return lines_; }
    void ClearLines();
    void AppendLines(const QStringList& lines);

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Rebuilds the shown text from the lines; deferred while the memo is hidden (a step
    // computes behind the process label), so a step's many appends cost one rebuild.
    void Refresh();
    // The focus mark: the frame around the text and the scroll bar in the highlight colour.
    void PaintFocusFrame();
    QStringList lines_;
    bool stale_ = false;
};

}  // namespace morvik
