#pragma once

#include <optional>
#include <string>
#include <string_view>

// Fields of RTF ({\field{\*\fldinst ...}{\fldrslt ...}}): of their instructions only
// HYPERLINK is read, the rest show their result as it stands.
namespace qb::rich {

// The link target of a HYPERLINK instruction: its address, with "#anchor" after it when
// it names a bookmark (\l); empty when it names neither. Nothing for other instructions.
// Arguments may be quoted; an unclosed quote runs to the end.
std::optional<std::string> fieldLinkTarget(std::string_view instruction);

}  // namespace qb::rich
