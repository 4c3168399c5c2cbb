#include "windows/name_only_file_types.h"

#include <QMimeDatabase>

namespace morvik {

QIcon NameOnlyFileTypes::icon(const QFileInfo& info) const {
    if (info.isRoot()) return icon(QFileIconProvider::Drive);
    if (info.isDir()) return icon(QFileIconProvider::Folder);
    return icon(QFileIconProvider::File);
}

QString NameOnlyFileTypes::type(const QFileInfo& info) const {
    // Folders, links and special files are named from what the file system says of them; only
    // regular files would have their contents read.
    if (!info.isFile() || info.isRoot()) return QFileIconProvider::type(info);
    const QMimeType byName =
        QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return byName.comment().isEmpty() ? byName.name() : byName.comment();
}

NameOnlyFileTypes* SharedNameOnlyFileTypes() {
    static auto* const provider = new NameOnlyFileTypes;
    return provider;
}

}  // namespace morvik
