#include "richtext/style_collections.h"

#include <array>
#include <functional>
#include <string_view>

#include "core/code_page.h"
#include "core/error.h"
#include "richtext/component_values.h"
#include "richtext/hex.h"

namespace qb::rich {

namespace {

using Names = std::span<const std::string_view>;

constexpr std::array<std::string_view, 4> kFontStyles{"fsBold", "fsItalic", "fsUnderline",
                                                      "fsStrikeOut"};
constexpr std::array<std::string_view, 4> kAlignments{"rvaLeft", "rvaRight", "rvaCenter",
                                                      "rvaJustify"};
constexpr std::array<std::string_view, 3> kSubSuper{"rvsssNormal", "rvsssSubscript",
                                                    "rvsssSuperScript"};
constexpr std::array<std::string_view, 3> kBiDi{"rvbdUnspecified", "rvbdLeftToRight",
                                                "rvbdRightToLeft"};
constexpr std::array<std::string_view, 13> kUnderlines{"rvutNormal",
                                                       "rvutThick",
                                                       "rvutDouble",
                                                       "rvutDotted",
                                                       "rvutThickDotted",
                                                       "rvutDashed",
                                                       "rvutThickDashed",
                                                       "rvutLongDashed",
                                                       "rvutThickLongDashed",
                                                       "rvutDashDotted",
                                                       "rvutThickDashDotted",
                                                       "rvutDashDotDotted",
                                                       "rvutThickDashDotDotted"};
constexpr std::array<std::string_view, 6> kBorderStyles{
    "rvbNone", "rvbSingle", "rvbDouble", "rvbTriple", "rvbThickInside", "rvbThickOutside"};
constexpr std::array<std::string_view, 4> kLineSpacing{
    "rvlsPercent", "rvlsSpaceBetween", "rvlsLineHeightAtLeast", "rvlsLineHeightExact"};
constexpr std::array<std::string_view, 3> kTabAligns{"rvtaLeft", "rvtaRight", "rvtaCenter"};
constexpr std::array<std::string_view, 10> kListTypes{
    "rvlstBullet",           "rvlstPicture",      "rvlstImageList",  "rvlstDecimal",
    "rvlstLowerAlpha",       "rvlstUpperAlpha",   "rvlstLowerRoman", "rvlstUpperRoman",
    "rvlstImageListCounter", "rvlstUnicodeBullet"};
constexpr std::array<std::string_view, 3> kMarkerAligns{"rvmaLeft", "rvmaRight", "rvmaCenter"};
constexpr std::array<std::string_view, 4> kSides{"Left", "Top", "Right", "Bottom"};

int enumValue(const Value& v, Names names, int fallback) {
    if (v.isInteger()) return static_cast<int>(v.integer);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == v.text) return static_cast<int>(i);
    return fallback;
}

bool hasMember(const Value& v, std::string_view name) {
    for (const auto& m : v.members)
        if (m == name) return true;
    return false;
}

uint8_t fontStyleBits(const Value& v) {
    uint8_t bits = 0;
    for (size_t i = 0; i < kFontStyles.size(); ++i)
        if (hasMember(v, kFontStyles[i])) bits |= static_cast<uint8_t>(1u << i);
    return bits;
}

int32_t colorValue(const Value& v, int32_t fallback) {
    if (v.isInteger()) return static_cast<int32_t>(v.integer);
    return colorFromIdent(v.text).value_or(fallback);
}

int charsetValue(const Value& v) {
    if (v.isInteger()) return static_cast<int>(v.integer);
    return charsetFromIdent(v.text).value_or(1);
}

int intValue(const Value& v, int fallback) {
    return v.isInteger() ? static_cast<int>(v.integer) : fallback;
}

// Index of a side in a dotted name ending in Left/Top/Right/Bottom, or -1.
int sideOf(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return -1;
    for (size_t i = 0; i < kSides.size(); ++i)
        if (name.substr(prefix.size()) == kSides[i]) return static_cast<int>(i);
    return -1;
}

// Reads a collection: for every item, calls `property` with each name and the reader
// positioned on its value; `property` must consume the value (or skip it).
template <typename Item>
std::vector<Item> readCollection(ValueReader& in, int depth,
                                 const std::function<void(Item&, const std::string&)>& property) {
    if (depth > 8)
        throw Error(ErrorCode::LimitExceeded, in.bytes().position(), "styles nest too deeply");
    in.expect(ValueType::Collection, "a style collection");
    std::vector<Item> items;
    while (!in.atListEnd()) {
        if (in.peekType() != ValueType::List) in.skipValue("a collection item's order");
        in.expect(ValueType::List, "a collection item");
        Item& item = items.emplace_back();
        while (!in.atListEnd()) {
            std::string name = in.shortString("a property name");
            property(item, name);
        }
    }
    return items;
}

void readTextProperty(ValueReader& in, TextStyle& s, const std::string& name) {
    Value v = in.value("a text style property");
    if (name == "StyleName")
        s.name = v.text;
    else if (name == "FontName")
        s.fontName = v.text;
    else if (name == "Charset")
        s.charset = charsetValue(v);
    else if (name == "Size")
        s.size = intValue(v, s.size);
    else if (name == "Style")
        s.fontStyle = fontStyleBits(v);
    else if (name == "VShift")
        s.vShift = intValue(v, 0);
    else if (name == "Color")
        s.color = colorValue(v, s.color);
    else if (name == "BackColor")
        s.backColor = colorValue(v, s.backColor);
    else if (name == "HoverColor")
        s.hoverColor = colorValue(v, s.hoverColor);
    else if (name == "HoverBackColor")
        s.hoverBackColor = colorValue(v, s.hoverBackColor);
    else if (name == "Jump")
        s.jump = v.boolean();
    else if (name == "CharScale")
        s.charScale = intValue(v, 100);
    else if (name == "CharSpacing")
        s.charSpacing = intValue(v, 0);
    else if (name == "BiDiMode")
        s.biDiMode = enumValue(v, kBiDi, 0);
    else if (name == "SubSuperScriptType")
        s.subSuper = static_cast<SubSuper>(enumValue(v, kSubSuper, 0) % 3);
    else if (name == "UnderlineType")
        s.underlineType = enumValue(v, kUnderlines, 0);
    else if (name == "UnderlineColor")
        s.underlineColor = colorValue(v, s.underlineColor);
    else if (name == "Unicode")
        s.unicode = v.boolean();
    else if (name == "Language")
        s.language = intValue(v, 0);
    else if (name == "NextStyleNo")
        s.nextStyleNo = intValue(v, -1);
    else if (name == "StyleEx") {
        s.overline = hasMember(v, "rvfsOverline");
        s.allCaps = hasMember(v, "rvfsAllCaps");
    } else if (name == "Options") {
        s.htmlCode = hasMember(v, "rvteoHTMLCode");
        s.rtfCode = hasMember(v, "rvteoRTFCode");
    }
}

std::vector<TabStop> readTabs(ValueReader& in) {
    return readCollection<TabStop>(in, 1, [&](TabStop& t, const std::string& name) {
        Value v = in.value("a tab property");
        if (name == "Position")
            t.position = intValue(v, 0);
        else if (name == "Align")
            t.align = enumValue(v, kTabAligns, 0);
        else if (name == "Leader")
            t.leader = v.text;
    });
}

void readParaProperty(ValueReader& in, ParaStyle& s, const std::string& name) {
    if (name == "Tabs" && in.peekType() == ValueType::Collection) {
        s.tabs = readTabs(in);
        return;
    }
    Value v = in.value("a paragraph style property");
    int side = -1;
    if (name == "StyleName")
        s.name = v.text;
    else if (name == "FirstIndent")
        s.firstIndent = intValue(v, 0);
    else if (name == "LeftIndent")
        s.leftIndent = intValue(v, 0);
    else if (name == "RightIndent")
        s.rightIndent = intValue(v, 0);
    else if (name == "SpaceBefore")
        s.spaceBefore = intValue(v, 0);
    else if (name == "SpaceAfter")
        s.spaceAfter = intValue(v, 0);
    else if (name == "Alignment")
        s.alignment = static_cast<Alignment>(enumValue(v, kAlignments, 0) & 3);
    else if (name == "Border.Width")
        s.border.width = intValue(v, 1);
    else if (name == "Border.InternalWidth")
        s.border.internalWidth = intValue(v, 1);
    else if (name == "Border.Color")
        s.border.color = colorValue(v, s.border.color);
    else if (name == "Border.Style")
        s.border.style = enumValue(v, kBorderStyles, 0);
    else if ((side = sideOf(name, "Border.VisibleBorders.")) >= 0)
        s.border.visible[side] = v.boolean();
    else if ((side = sideOf(name, "Border.BorderOffsets.")) >= 0)
        s.border.offsets[side] = intValue(v, 0);
    else if (name == "Background.Color")
        s.backColor = colorValue(v, s.backColor);
    else if ((side = sideOf(name, "Background.BorderOffsets.")) >= 0)
        s.backOffsets[side] = intValue(v, 0);
    else if (name == "LineSpacing")
        s.lineSpacing = intValue(v, 100);
    else if (name == "LineSpacingType")
        s.lineSpacingType = enumValue(v, kLineSpacing, 0);
    else if (name == "BiDiMode")
        s.biDiMode = enumValue(v, kBiDi, 0);
    else if (name == "NextParaNo")
        s.nextParaNo = intValue(v, -1);
    else if (name == "DefStyleNo")
        s.defStyleNo = intValue(v, -1);
    else if (name == "Options") {
        s.noWrap = hasMember(v, "rvpaoNoWrap");
        s.keepTogether = hasMember(v, "rvpaoKeepLinesTogether");
        s.keepWithNext = hasMember(v, "rvpaoKeepWithNext");
    }
}

void readLevelProperty(ValueReader& in, ListLevel& l, const std::string& name) {
    Value v = in.value("a list level property");
    if (name == "ListType")
        l.type = static_cast<ListType>(enumValue(v, kListTypes, 0) % 10);
    else if (name == "StartFrom")
        l.startFrom = intValue(v, 1);
    else if (name == "ImageIndex")
        l.imageIndex = intValue(v, 0);
    else if (name == "ILTag")
        l.imageListTag = intValue(v, 0);
    else if (name == "LeftIndent")
        l.leftIndent = intValue(v, 0);
    else if (name == "FirstIndent")
        l.firstIndent = intValue(v, 10);
    else if (name == "MarkerIndent")
        l.markerIndent = intValue(v, 0);
    else if (name == "MarkerAlignment")
        l.markerAlignment = enumValue(v, kMarkerAligns, 0);
    else if (name == "Picture.Data")
        l.picture = v.binary;
    else if (name == "Options") {
        l.continuous = hasMember(v, "rvloContinuous");
        l.levelReset = hasMember(v, "rvloLevelReset");
    } else if (name == "FormatStringCode") {
        if (auto bytes = decodeHex(v.text))
            l.formatString =
                decodeAnsi({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    } else if (name == "FormatStringCodeW") {
        if (auto text = decodeHexUnits(v.text)) l.formatString = *text;
    } else if (name == "FormatStringWCode") {
        if (auto text = decodeHexUnits(v.text)) l.formatStringW = *text;
    } else if (name.starts_with("Font.")) {
        l.hasFont = true;
        if (name == "Font.Name")
            l.fontName = v.text;
        else if (name == "Font.Height")
            l.fontHeight = intValue(v, 0);
        else if (name == "Font.Charset")
            l.fontCharset = charsetValue(v);
        else if (name == "Font.Color")
            l.fontColor = colorValue(v, l.fontColor);
        else if (name == "Font.Style")
            l.fontStyle = fontStyleBits(v);
    }
}

void readListProperty(ValueReader& in, ListStyle& s, const std::string& name) {
    if (name == "Levels" && in.peekType() == ValueType::Collection) {
        s.levels = readCollection<ListLevel>(
            in, 1, [&](ListLevel& l, const std::string& n) { readLevelProperty(in, l, n); });
        return;
    }
    Value v = in.value("a list style property");
    if (name == "StyleName")
        s.name = v.text;
    else if (name == "OneLevelPreview")
        s.oneLevelPreview = v.boolean();
    else if (name == "LstID")
        s.listId = intValue(v, 0);
}

template <typename Style>
std::vector<Style> readStyles(std::span<const uint8_t> bytes,
                              void (*property)(ValueReader&, Style&, const std::string&)) {
    ByteReader reader(bytes);
    ValueReader in(reader);
    return readCollection<Style>(in, 0,
                                 [&](Style& s, const std::string& name) { property(in, s, name); });
}

// --- writing ---

std::vector<std::string_view> fontStyleMembers(uint8_t bits) {
    std::vector<std::string_view> members;
    for (size_t i = 0; i < kFontStyles.size(); ++i)
        if (bits & (1u << i)) members.push_back(kFontStyles[i]);
    return members;
}

void writeColor(ValueWriter& out, std::string_view name, int32_t color) {
    out.name(name);
    if (auto ident = identOfColor(color); !ident.empty())
        out.ident(ident);
    else
        out.integer(color);
}

void writeInt(ValueWriter& out, std::string_view name, int value, int fallback) {
    if (value == fallback) return;
    out.name(name);
    out.integer(value);
}

void writeEnum(ValueWriter& out, std::string_view name, int value, Names names) {
    if (value == 0 || value < 0 || static_cast<size_t>(value) >= names.size()) return;
    out.name(name);
    out.ident(names[value]);
}

void writeTextStyle(ValueWriter& out, const TextStyle& s) {
    const TextStyle d;
    out.name("StyleName");
    out.string(s.name);
    if (s.charset != d.charset) {
        out.name("Charset");
        if (auto ident = identOfCharset(s.charset); !ident.empty())
            out.ident(ident);
        else
            out.integer(s.charset);
    }
    out.name("FontName");
    out.string(s.fontName);
    writeInt(out, "Size", s.size, d.size);
    if (s.fontStyle) {
        out.name("Style");
        out.set(fontStyleMembers(s.fontStyle));
    }
    writeInt(out, "VShift", s.vShift, 0);
    if (s.color != d.color) writeColor(out, "Color", s.color);
    if (s.backColor != d.backColor) writeColor(out, "BackColor", s.backColor);
    if (s.hoverColor != d.hoverColor) writeColor(out, "HoverColor", s.hoverColor);
    if (s.hoverBackColor != d.hoverBackColor) writeColor(out, "HoverBackColor", s.hoverBackColor);
    if (s.overline || s.allCaps) {
        std::vector<std::string_view> ex;
        if (s.overline) ex.push_back("rvfsOverline");
        if (s.allCaps) ex.push_back("rvfsAllCaps");
        out.name("StyleEx");
        out.set(ex);
    }
    if (s.jump) {
        out.name("Jump");
        out.boolean(true);
    }
    writeInt(out, "CharScale", s.charScale, 100);
    writeInt(out, "CharSpacing", s.charSpacing, 0);
    writeEnum(out, "BiDiMode", s.biDiMode, kBiDi);
    writeEnum(out, "SubSuperScriptType", static_cast<int>(s.subSuper), kSubSuper);
    if (s.htmlCode || s.rtfCode) {
        std::vector<std::string_view> options;
        if (s.htmlCode) options.push_back("rvteoHTMLCode");
        if (s.rtfCode) options.push_back("rvteoRTFCode");
        out.name("Options");
        out.set(options);
    }
    writeEnum(out, "UnderlineType", s.underlineType, kUnderlines);
    if (s.underlineColor != d.underlineColor) writeColor(out, "UnderlineColor", s.underlineColor);
    writeInt(out, "NextStyleNo", s.nextStyleNo, -1);
    out.name("Unicode");
    out.boolean(s.unicode);
}

void writeSides(ValueWriter& out, std::string_view prefix, const std::array<int, 4>& values) {
    for (size_t i = 0; i < 4; ++i)
        writeInt(out, std::string(prefix) + std::string(kSides[i]), values[i], 0);
}

void writeParaStyle(ValueWriter& out, const ParaStyle& s) {
    const ParaStyle d;
    out.name("StyleName");
    out.string(s.name);
    writeInt(out, "FirstIndent", s.firstIndent, 0);
    writeInt(out, "LeftIndent", s.leftIndent, 0);
    writeInt(out, "RightIndent", s.rightIndent, 0);
    writeInt(out, "SpaceBefore", s.spaceBefore, 0);
    writeInt(out, "SpaceAfter", s.spaceAfter, 0);
    writeEnum(out, "Alignment", static_cast<int>(s.alignment), kAlignments);
    writeInt(out, "Border.Width", s.border.width, 1);
    writeInt(out, "Border.InternalWidth", s.border.internalWidth, 1);
    if (s.border.color != d.border.color) writeColor(out, "Border.Color", s.border.color);
    writeEnum(out, "Border.Style", s.border.style, kBorderStyles);
    for (size_t i = 0; i < 4; ++i) {
        if (s.border.visible[i]) continue;
        out.name("Border.VisibleBorders." + std::string(kSides[i]));
        out.boolean(false);
    }
    writeSides(out, "Border.BorderOffsets.", s.border.offsets);
    if (s.backColor != d.backColor) writeColor(out, "Background.Color", s.backColor);
    writeSides(out, "Background.BorderOffsets.", s.backOffsets);
    writeInt(out, "LineSpacing", s.lineSpacing, 100);
    writeEnum(out, "LineSpacingType", s.lineSpacingType, kLineSpacing);
    if (s.noWrap || s.keepTogether || s.keepWithNext) {
        std::vector<std::string_view> options;
        if (s.noWrap) options.push_back("rvpaoNoWrap");
        if (s.keepTogether) options.push_back("rvpaoKeepLinesTogether");
        if (s.keepWithNext) options.push_back("rvpaoKeepWithNext");
        out.name("Options");
        out.set(options);
    }
    writeEnum(out, "BiDiMode", s.biDiMode, kBiDi);
    out.name("Tabs");
    out.type(ValueType::Collection);
    for (const auto& tab : s.tabs) {
        out.type(ValueType::List);
        writeEnum(out, "Align", tab.align, kTabAligns);
        out.name("Position");
        out.integer(tab.position);
        if (!tab.leader.empty()) {
            out.name("Leader");
            out.string(tab.leader);
        }
        out.end();
    }
    out.end();
    writeInt(out, "NextParaNo", s.nextParaNo, -1);
    writeInt(out, "DefStyleNo", s.defStyleNo, -1);
}

void writeLevel(ValueWriter& out, const ListLevel& l) {
    writeEnum(out, "ListType", static_cast<int>(l.type), kListTypes);
    writeInt(out, "StartFrom", l.startFrom, 1);
    writeInt(out, "ImageIndex", l.imageIndex, 0);
    writeInt(out, "ILTag", l.imageListTag, 0);
    writeInt(out, "LeftIndent", l.leftIndent, 0);
    writeInt(out, "FirstIndent", l.firstIndent, 10);
    writeInt(out, "MarkerIndent", l.markerIndent, 0);
    writeEnum(out, "MarkerAlignment", l.markerAlignment, kMarkerAligns);
    if (!l.picture.empty()) {
        out.name("Picture.Data");
        out.binary(l.picture);
    }
    if (l.hasFont) {
        out.name("Font.Charset");
        out.integer(l.fontCharset);
        writeColor(out, "Font.Color", l.fontColor);
        if (l.fontName != "Arial") {
            out.name("Font.Name");
            out.string(l.fontName);
        }
        out.name("Font.Style");
        out.set(fontStyleMembers(l.fontStyle));
        writeInt(out, "Font.Height", l.fontHeight, 0);
    }
    if (!l.continuous || !l.levelReset) {
        std::vector<std::string_view> options;
        if (l.continuous) options.push_back("rvloContinuous");
        if (l.levelReset) options.push_back("rvloLevelReset");
        out.name("Options");
        out.set(options);
    }
    if (l.formatString != u"\u00B7") {
        out.name("FormatStringCodeW");
        out.string(encodeHexUnits(l.formatString));
    }
    if (!l.formatStringW.empty()) {
        out.name("FormatStringWCode");
        out.string(encodeHexUnits(l.formatStringW));
    }
}

void writeListStyle(ValueWriter& out, const ListStyle& s) {
    out.name("StyleName");
    out.string(s.name);
    out.name("Levels");
    out.type(ValueType::Collection);
    for (const auto& level : s.levels) {
        out.type(ValueType::List);
        writeLevel(out, level);
        out.end();
    }
    out.end();
    if (s.oneLevelPreview) {
        out.name("OneLevelPreview");
        out.boolean(true);
    }
    out.name("LstID");
    out.integer(s.listId);
}

template <typename Style>
std::vector<uint8_t> writeStyles(const std::vector<Style>& styles,
                                 void (*write)(ValueWriter&, const Style&)) {
    ByteWriter bytes;
    ValueWriter out(bytes);
    out.type(ValueType::Collection);
    for (const auto& s : styles) {
        out.type(ValueType::List);
        write(out, s);
        out.end();
    }
    out.end();
    return bytes.take();
}

}  // namespace

std::vector<TextStyle> readTextStyles(std::span<const uint8_t> bytes) {
    return readStyles<TextStyle>(bytes, readTextProperty);
}
std::vector<ParaStyle> readParaStyles(std::span<const uint8_t> bytes) {
    return readStyles<ParaStyle>(bytes, readParaProperty);
}
std::vector<ListStyle> readListStyles(std::span<const uint8_t> bytes) {
    return readStyles<ListStyle>(bytes, readListProperty);
}

std::vector<uint8_t> writeTextStyles(const std::vector<TextStyle>& styles) {
    return writeStyles<TextStyle>(styles, writeTextStyle);
}
std::vector<uint8_t> writeParaStyles(const std::vector<ParaStyle>& styles) {
    return writeStyles<ParaStyle>(styles, writeParaStyle);
}
std::vector<uint8_t> writeListStyles(const std::vector<ListStyle>& styles) {
    return writeStyles<ListStyle>(styles, writeListStyle);
}

}  // namespace qb::rich
