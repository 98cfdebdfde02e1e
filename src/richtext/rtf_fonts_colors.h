#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "richtext/rtf_tokenizer.h"

// The font and colour tables of an RTF document ({\fonttbl}, {\colortbl}) and what text
// takes from them: a font's name, character set and code page, a colour by its number.
// Tolerant: an entry that never ends, a number the table lacks and a colour component out
// of range are taken as far as they go.
namespace qb::rich {

struct RtfFont {
    std::string name;  // UTF-8 once the entry's name has ended
    int charset = -1;
    int codePage = 0;
};

class RtfFontTable {
public:
    // Words of the document's header that choose its code page and default font; false
    // for any other word.
    bool documentWord(const RtfToken& t);
    // Words inside {\fonttbl}; false for a word that is not a font's.
    bool word(const RtfToken& t);
    // A byte of an entry's name inside {\fonttbl}; an unescaped ';' ends the name.
    void byte(uint8_t c, bool escaped);

    // Font number `font`, or the default font when `font` is negative; null when the
    // table has no such entry.
    const RtfFont* find(int font) const;
    // The code page of text in `font`: the font's own, else its character set's, else the
    // document's.
    int codePage(int font) const;

private:
    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    std::map<int, RtfFont> fonts_;
    int entry_ = 0;
    // The name of an entry ends at its first ';': what follows up to the next \f is not
    // part of it (decoding again at every ';' would grow the name without bound).
    bool named_ = false;
};

class RtfColorTable {
public:
    // \red, \green and \blue inside {\colortbl}; other words are passed over.
    void word(const RtfToken& t);
    // A ';' ends an entry; an entry without components is the "auto" colour.
    void byte(uint8_t c);
    // Colour number `index`; `fallback` for "auto" and for numbers the table lacks.
    int32_t at(int index, int32_t fallback) const;

private:
    std::vector<int32_t> colors_;
    bool started_ = false;
    int red_ = 0, green_ = 0, blue_ = 0;
};

}  // namespace qb::rich
