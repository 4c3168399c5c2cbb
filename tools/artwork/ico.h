#pragma once
// Writes a Windows icon file holding several sizes of one picture, each stored as PNG (which
// Windows reads in icon files since Vista).

#include <QList>
#include <QString>

class QImage;

namespace artwork {

// Returns false when the file cannot be written. Every picture is at most 256 x 256.
bool WriteIco(const QList<QImage>& sizes, const QString& path);

}  // namespace artwork
