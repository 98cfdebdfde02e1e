/*
 * Collects the font and colour tables while the reader passes on their words and bytes, then
 * answers lookups for the text. Both tables work on a current entry: words set its properties and
 * a ';' completes a font's name or a whole colour.
 */
#include "richtext/rtf_fonts_colors.h"

#include <algorithm>

#include "core/code_page.h"
#include "richtext/colors.h"

namespace qb::rich {

namespace {

// Character set 1 and a negative one, meaning the font gave none, follow the document's code page.
int codePageOfFontCharset(int charset, int ansiCodePage) {
    switch (charset) {
        case 0:
            return 1252;
        case 1:
            return ansiCodePage;
        case 2:
            return 0;
        case 254:
            return 437;
        case 255:
            return 850;
        default:
            return charset < 0 ? ansiCodePage : codePageOfCharset(charset);
    }
}

}  // namespace

bool RtfFontTable::documentWord(const RtfToken& t) {
    if (t.word == RtfWord::ansicpg)
        ansiCodePage_ = t.parameter;
    else if (t.word == RtfWord::mac)
        ansiCodePage_ = 10000;
    else if (t.word == RtfWord::pc)
        ansiCodePage_ = 437;
    else if (t.word == RtfWord::pca)
        ansiCodePage_ = 850;
    else if (t.word == RtfWord::deff)
        defaultFont_ = t.parameter;
    else
        return false;
    return true;
}

// \f chooses the entry that later words and name bytes go to; it is created when the first of them
// arrives.
bool RtfFontTable::word(const RtfToken& t) {
    if (t.word == RtfWord::f) {
        entry_ = t.parameter;
        named_ = false;
        // A font defined again takes the new name; the old one is already decoded and
        // must not be decoded again with it.
        if (auto font = fonts_.find(entry_); font != fonts_.end()) font->second.name.clear();
    } else if (t.word == RtfWord::fcharset)
        fonts_[entry_].charset = t.parameter;
    else if (t.word == RtfWord::cpg)
        fonts_[entry_].codePage = t.parameter;
    else
        return false;
    return true;
}

void RtfFontTable::byte(uint8_t c, bool escaped) {
    if (named_) return;
    // Up to here the name is raw bytes; it is now replaced by its UTF-8 form. An escaped ';'
    // neither ends the name nor joins it.
    if (c == ';' && !escaped) {
        fonts_[entry_].name = utf16ToUtf8(decodeCodePage(fonts_[entry_].name, 1252));
        named_ = true;
    } else if (c != ';') {
        fonts_[entry_].name.push_back(static_cast<char>(c));
    }
}

const RtfFont* RtfFontTable::find(int font) const {
    auto it = fonts_.find(font >= 0 ? font : defaultFont_);
    return it == fonts_.end() ? nullptr : &it->second;
}

int RtfFontTable::codePage(int font) const {
    const RtfFont* entry = find(font);
    if (!entry) return ansiCodePage_;
    // In a document with code page 1251, a font with \fcharset0 still gives 1252, while one
    // without a character set gives 1251.
    if (entry->codePage > 0) return entry->codePage;
    return codePageOfFontCharset(entry->charset, ansiCodePage_);
}

void RtfColorTable::word(const RtfToken& t) {
    if (t.word == RtfWord::red)
        red_ = std::clamp(t.parameter, 0, 255), started_ = true;
    else if (t.word == RtfWord::green)
        green_ = std::clamp(t.parameter, 0, 255), started_ = true;
    else if (t.word == RtfWord::blue)
        blue_ = std::clamp(t.parameter, 0, 255), started_ = true;
}

void RtfColorTable::byte(uint8_t c) {
    if (c != ';') return;
    // Red lies in the lowest byte: red 255, green 128, blue 0 become 0x0080FF. started_ tells a
    // black that was written out from an entry with no components.
    colors_.push_back(started_ ? red_ | (green_ << 8) | (blue_ << 16) : kColorDefault);
    started_ = false;
    red_ = green_ = blue_ = 0;
}

int32_t RtfColorTable::at(int index, int32_t fallback) const {
    if (index < 0 || static_cast<size_t>(index) >= colors_.size()) return fallback;
    // An "auto" entry (or index 0 without a colour table) means no colour of its own.
    int32_t c = colors_[static_cast<size_t>(index)];
    return c == kColorDefault ? fallback : c;
}

}  // namespace qb::rich
