#include "windows/printable_name.h"

namespace morvik {

QString PrintableName(const QString& nameOrPath) {
    QString shown = nameOrPath;
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

}  // namespace morvik
