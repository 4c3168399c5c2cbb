/*
 * Encodes each picture as PNG in memory, then assembles the icon file: a six-byte header, one
 * sixteen-byte directory entry per picture giving its size and byte offset, then the PNG data in
 * the same order. A picture larger than 256 pixels on a side, or one that fails to encode, makes
 * WriteIco return false before the file is opened.
 */
#include "ico.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

namespace artwork {

namespace {

// Appends the lowest bytes of value, least significant first; for example, 0x0102 with two bytes
// gives 02 01.
void AppendLittleEndian(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

bool WriteIco(const QList<QImage>& sizes, const QString& path) {
    QList<QByteArray> pngs;
    for (const QImage& image : sizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (image.width() > 256 || image.height() > 256 || !image.save(&buffer, "PNG")) {
            return false;
        }
        pngs.append(png);
    }
    // ICONDIR, then one ICONDIRENTRY a picture (a width or height of 256 is written as 0),
    // then the pictures.
    QByteArray ico;
    AppendLittleEndian(ico, 0, 2);
    AppendLittleEndian(ico, 1, 2);
    AppendLittleEndian(ico, static_cast<quint32>(sizes.size()), 2);
    // The first PNG starts after the header and all entries; with two pictures, that is 6 + 32 =
    // 38.
    quint32 offset = 6 + 16 * static_cast<quint32>(sizes.size());
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        // Masking with 0xFF turns 256 into 0 and leaves smaller sizes unchanged.
        AppendLittleEndian(ico, static_cast<quint32>(sizes[i].width() & 0xFF), 1);
        AppendLittleEndian(ico, static_cast<quint32>(sizes[i].height() & 0xFF), 1);
        AppendLittleEndian(ico, 0, 1);   // no palette
        AppendLittleEndian(ico, 0, 1);   // reserved
        AppendLittleEndian(ico, 1, 2);   // colour planes
        AppendLittleEndian(ico, 32, 2);  // bits per pixel
        AppendLittleEndian(ico, static_cast<quint32>(pngs[i].size()), 4);
        AppendLittleEndian(ico, offset, 4);
        offset += static_cast<quint32>(pngs[i].size());
    }
    for (const QByteArray& png : pngs) ico += png;
    QFile file(path);
    // Succeeds only if the file opened, every byte was written and the flush succeeded.
    return file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size() && file.flush();
}

}  // namespace artwork
