#pragma once
// Icons and type names for the file dialogs, decided by a file's name and kind alone.
//
// Qt's own file dialog otherwise reads a file's first bytes to guess its type; a file in /proc,
// /dev or a FIFO can block that read for ever, and with it the whole program.

#include <QFileIconProvider>

namespace morvik {

class NameOnlyFileTypes : public QFileIconProvider {
  public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The one provider the dialogs share; it lives to the end of the process, as they do.
NameOnlyFileTypes* SharedNameOnlyFileTypes();

}  // namespace morvik
