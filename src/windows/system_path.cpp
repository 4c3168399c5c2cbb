/*
 * Rebuilds a path name by name. Each name shown with U+FFFD is replaced by the one sibling on disk
 * whose bytes decode to the same text.
 */
#include "windows/system_path.h"

#include <QFile>
#include <QStringList>
#include <vector>

#include "analysis/platform_file.h"

namespace morvik {

bool HasUndecodableName(const QString& path) {
    return path.contains(QChar(QChar::ReplacementCharacter));
}

std::string SystemPath(const QString& path) {
    if (!HasUndecodableName(path)) return path.toUtf8().toStdString();
    const QStringList names = path.split(QLatin1Char('/'));
    std::string spelled;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // For "/a/b" the names are "", "a", "b". The empty first name leaves spelled empty, so "a"
        // is searched in "/".
        const std::string folder = spelled.empty() ? std::string("/") : spelled;
        std::string name = names[i].toUtf8().toStdString();
        if (HasUndecodableName(names[i])) {
            std::vector<std::string> readsTheSame;
            for (const std::string& candidate : platform::NamesNotInUtf8(folder)) {
                if (QFile::decodeName(QByteArray::fromStdString(candidate)) == names[i])
                    readsTheSame.push_back(candidate);
            }
            // With no match or several matches, the decoded UTF-8 spelling stays.
            if (readsTheSame.size() == 1) name = readsTheSame.front();
        }
        spelled += (i == 0 ? "" : "/") + name;
    }
    return spelled;
}

}  // namespace morvik
