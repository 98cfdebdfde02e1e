/*
 * Turns short text-form snippets into documents for the drawing tests; a failed read is reported
 * as a test failure but still returns what was read.
 */
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string_view>

#include "drawing/block_document.h"
#include "streaming/text_form.h"

namespace qb::drawing::testing {

// The span only borrows the characters, so the text must outlive its use.
inline std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A document in the text form: `body` goes inside the Root record.
inline std::string textDocument(std::string_view body, std::string_view documentProperties = "") {
    return "object BlockDocument: BlockDocument\n" + std::string(documentProperties) +
           "\n  object Root\n" + std::string(body) + "\n  end\nend\n";
}

inline BlockDocument readText(std::string_view text) {
    BlockDocument d;
    Result<size_t> read = d.ReadBinary(streaming::convertTextToBinary(bytesOf(text)).value());
    if (!read) ADD_FAILURE() << read.error().what();
    return d;
}

}  // namespace qb::drawing::testing
