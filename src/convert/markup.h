#pragma once

#include <string>
#include <string_view>

// Text as it may stand in the site's HTML and XHTML: every character a book brings is
// escaped, so that no title, text, name or address can open markup or script.
namespace qb::convert {

// Text as markup, for element content and quoted attribute values alike (& < > " '): the
// one way text reaches a page, package or navigation document. Characters XML forbids are
// dropped (C0 controls but tab, line feed and carriage return; U+FFFE, U+FFFF); lone
// surrogates and malformed UTF-8 become U+FFFD.
std::string escaped(std::string_view utf8);
std::string escaped(std::u16string_view text);

// An element id for a checkpoint name: letters, digits, '-' and '_' stay, every other byte
// becomes '.' and two hex digits, after the prefix "cp-". Distinct names give distinct ids.
std::string anchorId(std::string_view name);

// An address fit for an href: bytes outside the characters URLs allow (blanks, quotes,
// angle brackets, non-ASCII) are percent-encoded, as is a '%' that starts no escape. The
// result is not yet escaped for an attribute.
std::string percentEncoded(std::string_view address);

// A JSON string literal (with its quotes); '<' and '>' are escaped too, so that the
// literal is safe inside a script.
std::string jsonString(std::string_view utf8);

}  // namespace qb::convert
