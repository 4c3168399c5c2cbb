/*
 * Replaces unsafe characters in place, one UTF-16 unit at a time, so the string keeps its length.
 */
#include "windows/printable_name.h"

namespace morvik {

QString PrintableName(const QString& nameOrPath) {
    QString shown = nameOrPath;
    // Surrogate halves have category Other_Surrogate, so characters beyond the BMP are kept.
    for (QChar& c : shown) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            c = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

}  // namespace morvik
