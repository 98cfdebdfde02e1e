/*
 * Escapes text as rich text, so markup shows literally; empty text stays empty.
 */
#include "controls/plain_tip.h"

#include <QTextDocument>  // Qt::convertFromPlainText

namespace qb {

QString plainTip(const QString& text) {
    if (text.isEmpty()) return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

}  // namespace qb
