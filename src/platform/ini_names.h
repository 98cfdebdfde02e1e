#pragma once

#include <QString>

namespace qb {

// Section names and keys as the INI file spells them. A name may hold anything (a book's
// file name does): line breaks, brackets, "=", ";", "%" and blanks at its ends are
// written as "%" and two hex digits, so that no name can end its line or start another
// section. Reading turns back only what writing makes: a name without those characters,
// as earlier versions wrote it, reads as it is.
QString encodeIniName(const QString& name);
QString decodeIniName(const QString& spelled);

}  // namespace qb
