/*
 * Builds the built-in style sheets and answers two questions about a sheet: which style an index
 * means, and which index a given look has. Items refer to styles by position, so the order within
 * each collection matters, and the find-or-add functions append at the end to keep existing
 * indexes valid. Two styles count as the same when looksLike says so, which for text and paragraph
 * styles compares the tuples built by visibleFields.
 */
#include "richtext/style_sheet.h"

#include <cmath>
#include <tuple>

namespace qb::rich {

namespace {

// The tuple holds references, so it must not outlive the style. The name, htmlCode, rtfCode,
// language and nextStyleNo stay out, so styles that differ only there are merged by findOrAdd; a
// new field that changes the look has to be added here.
auto visibleFields(const TextStyle& s) {
    return std::tie(s.fontName, s.size, s.charset, s.fontStyle, s.vShift, s.color, s.backColor,
                    s.hoverColor, s.hoverBackColor, s.jump, s.charScale, s.charSpacing, s.subSuper,
                    s.overline, s.allCaps, s.underlineType, s.underlineColor, s.unicode,
                    s.biDiMode);
}

// Only name and nextParaNo are left out, so defStyleNo and the tab list do keep two paragraph
// styles apart.
auto visibleFields(const ParaStyle& s) {
    return std::tie(s.firstIndent, s.leftIndent, s.rightIndent, s.spaceBefore, s.spaceAfter,
                    s.alignment, s.border, s.backColor, s.backOffsets, s.lineSpacing,
                    s.lineSpacingType, s.noWrap, s.keepTogether, s.keepWithNext, s.biDiMode, s.tabs,
                    s.defStyleNo);
}

TextStyle makeText(const char* name, const char* font, uint8_t style, int32_t color, bool jump,
                   bool unicode) {
    TextStyle t;
    t.name = name;
    t.fontName = font;
    t.fontStyle = style;
    t.color = color;
    t.jump = jump;
    t.unicode = unicode;
    return t;
}

ParaStyle makePara(const char* name, Alignment alignment) {
    ParaStyle p;
    p.name = name;
    p.alignment = alignment;
    return p;
}

// The first match wins, and the name of the passed style is then dropped. With the fallback sheet,
// a style that looks like "Jump 2" yields 4, the index of "Jump 1", since the two look the same.
// Appending may reallocate the vector and so invalidate references obtained from textStyle or
// paraStyle.
template <typename Style>
int findOrAdd(std::vector<Style>& styles, const Style& style) {
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i].looksLike(style)) return static_cast<int>(i);
    styles.push_back(style);
    return static_cast<int>(styles.size() - 1);
}

}  // namespace

bool TextStyle::looksLike(const TextStyle& other) const {
    return visibleFields(*this) == visibleFields(other);
}

bool ParaStyle::looksLike(const ParaStyle& other) const {
    return visibleFields(*this) == visibleFields(other);
}

// Levels are compared in full, picture bytes and start numbers included; name and listId do not
// count.
bool ListStyle::looksLike(const ListStyle& other) const {
    return levels == other.levels && oneLevelPreview == other.oneLevelPreview;
}

StyleSheet StyleSheet::fallback() {
    StyleSheet s;
    s.textStyles = {
        makeText("Normal text", "Arial", 0, kColorWindowText, false, false),
        makeText("Heading", "Arial", kBold, 0xFF0000, false, false),
        makeText("Subheading", "Arial", kBold, 0x800000, false, false),
        makeText("Keywords", "Arial", kItalic, 0x000080, false, false),
        makeText("Jump 1", "Arial", kUnderline, 0x008000, true, false),
        makeText("Jump 2", "Arial", kUnderline, 0x008000, true, false),
    };
    s.paraStyles = {makePara("Paragraph Style", Alignment::Left),
                    makePara("Centered", Alignment::Center)};
    return s;
}

StyleSheet StyleSheet::pageDefaults() {
    StyleSheet s;
    s.textStyles = {
        makeText("Normal text", "Verdana", 0, 0x000000, false, true),
        makeText("Heading", "Verdana", 0, 0x000000, false, true),
        makeText("Subheading", "Verdana", kBold, 0x800000, false, true),
        makeText("Keywords", "Verdana", 0, 0x000000, false, true),
        makeText("Jump 1", "Verdana", kUnderline, 0xFF0000, true, true),
        makeText("Jump 2", "Verdana", kUnderline, 0xFF0000, true, true),
    };
    for (auto& t : s.textStyles) t.htmlCode = t.rtfCode = true;
    s.paraStyles = {makePara("Left", Alignment::Left), makePara("Centered", Alignment::Center),
                    makePara("Right", Alignment::Right),
                    makePara("Fulljustify", Alignment::Justify)};
    return s;
}

StyleSheet StyleSheet::hiddenEditorDefaults() {
    StyleSheet s;
    s.textStyles = {makeText("Normal text", "Arial", 0, kColorWindowText, false, true)};
    s.paraStyles = {makePara("Paragraph Style", Alignment::Left),
                    makePara("Centered", Alignment::Center)};
    return s;
}

const TextStyle& StyleSheet::textStyle(int index) const {
    static const TextStyle kDefault;
    // The sign test comes first because a negative index cast to size_t would become a huge
    // number.
    if (index >= 0 && static_cast<size_t>(index) < textStyles.size())
        return textStyles[static_cast<size_t>(index)];
    return textStyles.empty() ? kDefault : textStyles[0];
}

const ParaStyle& StyleSheet::paraStyle(int index) const {
    static const ParaStyle kDefault;
    if (index >= 0 && static_cast<size_t>(index) < paraStyles.size())
        return paraStyles[static_cast<size_t>(index)];
    return paraStyles.empty() ? kDefault : paraStyles[0];
}

int zoomedSize(int size, int percent) {
    double scaled = static_cast<double>(size) * percent / 100.0;
    // Size 10 at 75 percent gives 7.5 and returns 7; at 30 percent it gives 3 and returns 4.
    return scaled <= 4.0 ? 4 : static_cast<int>(std::trunc(scaled));
}

int findOrAddTextStyle(StyleSheet& sheet, const TextStyle& style) {
    return findOrAdd(sheet.textStyles, style);
}

int findOrAddParaStyle(StyleSheet& sheet, const ParaStyle& style) {
    return findOrAdd(sheet.paraStyles, style);
}

}  // namespace qb::rich
