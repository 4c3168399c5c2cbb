#include "windows/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "analysis/platform_file.h"
#include "windows/printable_name.h"

namespace morvik {
namespace {

QString CannotCreate(const QString& path, const QString& reason) {
    return QStringLiteral("Cannot create file \"%1\". %2.")
        .arg(PrintableName(QDir::toNativeSeparators(path)), reason);
}

QString SystemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A commit that failed for lack of room or a device error is a failed write, not a file that
// could not be created. (Windows has no disk quota error of its own.)
bool IsWriteFailure(int error) {
#if defined(EDQUOT)
    if (error == EDQUOT) return true;
#endif
    return error == ENOSPC || error == EFBIG || error == EIO;
}

// The message for a write that failed with error after the target was opened or made.
QString FailedWriteMessage(const QString& absolute, int error) {
    return IsWriteFailure(error) ? QStringLiteral("Stream write error.")
                                 : CannotCreate(absolute, SystemReason(error));
}

// Qt's file calls on Windows leave errno unset: the likely reason is worked out from the path.
int LikelyReason(const QString& absolute) {
    const QFileInfo target(absolute);
    if (target.fileName().size() > 255) return ENAMETOOLONG;
    if (!target.dir().exists()) return ENOENT;
    return EACCES;
}

QString WriteInPlace(const QString& absolute, const QByteArray& bytes) {
    const int error = morvik::platform::OverwriteInPlace(
        absolute.toUtf8().toStdString(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return error == 0 ? QString() : FailedWriteMessage(absolute, error);
}

}  // namespace

QString WriteFileSafely(const QString& path, const QByteArray& bytes) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A FIFO, a device or a folder is neither replaced by a regular file nor opened (opening
    // a FIFO for writing would wait for a reader); the rename below would replace a read-only
    // file, so such a target stays refused.
    const morvik::platform::SaveTargetCheck target =
        morvik::platform::CheckSaveTarget(absolute.toUtf8().toStdString());
    switch (target.Kind) {
        case morvik::platform::SaveTarget::NotRegular:
            return CannotCreate(absolute, QStringLiteral("Not a regular file"));
        case morvik::platform::SaveTarget::NotWritable:
            return CannotCreate(absolute, SystemReason(target.Error));
        case morvik::platform::SaveTarget::Absent:
        case morvik::platform::SaveTarget::Writable:
            break;
    }
    QSaveFile file(absolute);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno != 0 ? errno : LikelyReason(absolute);
        // A writable file in a folder that takes no temporary file is written in place
        // instead, its room reserved first (see OverwriteInPlace); refusing it would refuse a
        // file that the user may write. A new file there stays refused.
        if (target.Kind == morvik::platform::SaveTarget::Writable)
            return WriteInPlace(absolute, bytes);
        return CannotCreate(absolute, SystemReason(error));
    }
    // QSaveFile::commit() in Qt 6.4 renames even after a failed buffered write (a full disk,
    // a file size limit), so the write is flushed and checked before the commit.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit();  // removes the temporary file; the target stays as it was
        return QStringLiteral("Stream write error.");
    }
    errno = 0;
    if (!file.commit()) {
        const int error = errno != 0 ? errno : EIO;
        return FailedWriteMessage(absolute, error);
    }
    return QString();
}

}  // namespace morvik
