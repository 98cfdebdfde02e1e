#pragma once

#include <QString>

namespace qb {

// `text` as a tooltip that shows it letter for letter. Qt reads a tooltip that looks like
// markup as markup; names and link targets from a book must never style the tip or load
// a picture.
QString plainTip(const QString& text);

}  // namespace qb
