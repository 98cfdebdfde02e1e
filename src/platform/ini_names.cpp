/*
 * Escapes names for an INI file and reads them back, with spelledOut deciding for both directions
 * which characters are written as codes.
 */
#include "platform/ini_names.h"

namespace qb {
namespace {

bool spelledOut(QChar c, bool atEnd) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7f || u == '%' || u == '[' || u == ']' || u == '=' || u == ';' ||
           (atEnd && u == ' ');
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

}  // namespace

QString encodeIniName(const QString& name) {
    QString spelled;
    spelled.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // "[a b]" becomes "%5Ba b%5D": the blank inside stays, as only the first and last
        // positions count as an end.
        if (spelledOut(c, i == 0 || i == name.size() - 1))
            spelled += '%' + QString::number(c.unicode(), 16).rightJustified(2, '0').toUpper();
        else
            spelled += c;
    }
    return spelled;
}

QString decodeIniName(const QString& spelled) {
    QString name;
    name.reserve(spelled.size());
    for (qsizetype i = 0; i < spelled.size(); ++i) {
        if (spelled[i] == '%' && i + 2 < spelled.size()) {
            const int high = hexDigit(spelled[i + 1]);
            const int low = hexDigit(spelled[i + 2]);
            const QChar c(high * 16 + low);
            // Takes a code back only for a character that encoding would spell out: "%5B" becomes
            // "[", while "%41" stays, since "A" is never encoded. A blank is accepted at any
            // place.
            if (high >= 0 && low >= 0 && spelledOut(c, true)) {
                name += c;
                i += 2;
                continue;
            }
        }
        name += spelled[i];
    }
    return name;
}

}  // namespace qb
