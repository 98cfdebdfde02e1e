#include "display/clipboard_text.h"

namespace qb {
namespace {

bool isInvisibleOrObject(QChar c) {
    switch (c.unicode()) {
        case 0x200B:  // zero width space
        case 0x200C:  // zero width non-joiner
        case 0x200D:  // zero width joiner
        case 0x2060:  // word joiner
        case 0xFEFF:  // zero width no-break space
        case 0xFFFC:  // object replacement character
            return true;
        default:
            return false;
    }
}

}  // namespace

QString clipboardPlainText(const QString& selectedText) {
    QString text;
    text.reserve(selectedText.size());
    for (QChar c : selectedText)
        if (!isInvisibleOrObject(c)) text += c;
    return text;
}

}  // namespace qb
