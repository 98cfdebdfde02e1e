#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"
#include "streaming/object.h"

namespace qb::streaming {

// The text form of component streams:
//
//   object Name: ClassName [n]     (or `object ClassName`; `inherited`, `inline` likewise)
//     Path.To.Property = value
//     object Child: ClassName ... end
//   end
//
// Values: identifiers (True, False, nil and Null have their own tags); integers in
// decimal or after `$` in hexadecimal (up to 8 hexadecimal digits give the 32-bit
// pattern, so $FFFFFFFF is -1, as colours are stored); floats with "." as the decimal
// separator whatever the locale, optionally suffixed S (single), C (currency) or
// D (date); strings of 'quoted' parts and #n (#$hex) character codes, joined by `+`;
// sets [a, b]; lists ( ... ); collections < item [n] ... end ... >; binary {hex}.
// Keywords are matched without regard to case. Quoted text is in the ANSI code page, or
// UTF-8 after a UTF-8 byte-order mark.

// True when the first word of `data` (after blanks) is OBJECT, INHERITED or INLINE.
bool looksLikeTextForm(std::span<const uint8_t> data);

// Parses the whole text (it must begin at the start of `data`) into an object tree, with
// the writer's rules applied to every value. Text that does not begin with OBJECT,
// INHERITED or INLINE gives Error(NotAComponentStream); a syntax error gives
// Error(Inconsistent) naming the line, with the offset of the fault; nesting is bounded
// by limits::kMaxObjectNesting.
Result<Object> parseTextForm(std::span<const uint8_t> data);

// The same text converted to the binary form ("TPF0" and the object).
Result<std::vector<uint8_t>> convertTextToBinary(std::span<const uint8_t> data);

// Prints an object tree in the text form, which parseTextForm reads back to an equal tree
// (strings may change tag by the string rule; Double values print as extended floats).
std::string printTextForm(const Object& object);

}  // namespace qb::streaming
