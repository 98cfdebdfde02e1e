/*
 * Converts text, paragraph and list styles to and from component-stream collections, one
 * collection item per style. Reading goes through readStyles, which makes a default style for each
 * item and hands its properties one by one to a function that matches them by name. Writing goes
 * through writeStyles, where an ItemWriter gathers the properties of one style and leaves out many
 * that equal their defaults. The two directions depend on each other: a property left out comes
 * back as the style's own default, so the defaults used for writing must be those of the style
 * types.
 */
#include "richtext/style_collections.h"

#include <array>
#include <string_view>

#include "core/code_page.h"
#include "core/error.h"
#include "richtext/hex.h"
#include "richtext/stream_values.h"
#include "streaming/component_reader.h"
#include "streaming/component_writer.h"

namespace qb::rich {

namespace {

using streaming::CollectionItem;
using streaming::Value;
using streaming::ValueType;

// The position of a name in these tables is its number in the model: the index itself for the
// enumerations, the bit number for font styles. Reading and writing share the tables, so moving or
// inserting a name changes the meaning of the numbers on both sides.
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
// Name i of the table sets bit i, so a set of fsItalic and fsStrikeOut gives 2 + 8 = 10. A value
// that is no set gives 0.
uint8_t fontStyleBits(const Value& v) {
    uint8_t bits = 0;
    for (size_t i = 0; i < kFontStyles.size(); ++i)
        if (hasMember(v, kFontStyles[i])) bits |= static_cast<uint8_t>(1u << i);
    return bits;
}

int intValue(const Value& v, int fallback) {
    return static_cast<int>(intOf(v, fallback));
}

// Names that match no branch are ignored, and a style keeps its default for a property that never
// comes. A value of the wrong kind gives either the field's present value, as for sizes and
// colours, or a fixed default. SubSuperScriptType is reduced modulo 3 because enumOf passes
// numbers through: 4 reads as 1.
void readTextProperty(TextStyle& s, const std::string& name, const Value& v) {
    if (name == "StyleName")
        s.name = textOf(v);
    else if (name == "FontName")
        s.fontName = textOf(v);
    else if (name == "Charset")
        s.charset = charsetOf(v);
    else if (name == "Size")
        s.size = intValue(v, s.size);
    else if (name == "Style")
        s.fontStyle = fontStyleBits(v);
    else if (name == "VShift")
        s.vShift = intValue(v, 0);
    else if (name == "Color")
        s.color = colorOf(v, s.color);
    else if (name == "BackColor")
        s.backColor = colorOf(v, s.backColor);
    else if (name == "HoverColor")
        s.hoverColor = colorOf(v, s.hoverColor);
    else if (name == "HoverBackColor")
        s.hoverBackColor = colorOf(v, s.hoverBackColor);
    else if (name == "Jump")
        s.jump = boolOf(v);
    else if (name == "CharScale")
        s.charScale = intValue(v, 100);
    else if (name == "CharSpacing")
        s.charSpacing = intValue(v, 0);
    else if (name == "BiDiMode")
        s.biDiMode = enumOf(v, kBiDi, 0);
    else if (name == "SubSuperScriptType")
        s.subSuper = static_cast<SubSuper>(enumOf(v, kSubSuper, 0) % 3);
    else if (name == "UnderlineType")
        s.underlineType = enumOf(v, kUnderlines, 0);
    else if (name == "UnderlineColor")
        s.underlineColor = colorOf(v, s.underlineColor);
    else if (name == "Unicode")
        s.unicode = boolOf(v);
    else if (name == "Language")
        s.language = intValue(v, 0);
    else if (name == "NextStyleNo")
        s.nextStyleNo = intValue(v, -1);
    else if (name == "StyleEx") {
        // The set stands for both flags, so a member missing from it clears its flag instead of
        // leaving it as it was.
        s.overline = hasMember(v, "rvfsOverline");
        s.allCaps = hasMember(v, "rvfsAllCaps");
    } else if (name == "Options") {
        s.htmlCode = hasMember(v, "rvteoHTMLCode");
        s.rtfCode = hasMember(v, "rvteoRTFCode");
    }
}

// Keeps the order of the stream. An item without properties still makes a tab stop with default
// fields, and a value that is no collection makes an empty list.
std::vector<TabStop> readTabs(const Value& v) {
    std::vector<TabStop> tabs;
    if (v.type != ValueType::Collection) return tabs;
    for (const auto& item : v.items) {
        TabStop& t = tabs.emplace_back();
        for (const auto& p : item.properties) {
            if (p.path == "Position")
                t.position = intValue(p.value, 0);
            else if (p.path == "Align")
                t.align = static_cast<TabAlign>(enumOf(p.value, kTabAligns, 0));
            else if (p.path == "Leader")
                t.leader = textOf(p.value);
        }
    }
    return tabs;
}

void readParaProperty(ParaStyle& s, const std::string& name, const Value& v) {
    // Set inside the conditions below: sideOf gives -1 when the path has another prefix or ending,
    // and the chain moves on to the next test. Border.BorderOffsets.Right gives 2 and so fills
    // offsets[2].
    int side = -1;
    // The mask on Alignment keeps a raw number within the four names, so 6 reads as 2.
    // Border.Style goes through the enum form of enumOf instead, which turns a number past its
    // table into None.
    if (name == "StyleName")
        s.name = textOf(v);
    else if (name == "Tabs")
        s.tabs = readTabs(v);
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
        s.alignment = static_cast<Alignment>(enumOf(v, kAlignments, 0) & 3);
    else if (name == "Border.Width")
        s.border.width = intValue(v, 1);
    else if (name == "Border.InternalWidth")
        s.border.internalWidth = intValue(v, 1);
    else if (name == "Border.Color")
        s.border.color = colorOf(v, s.border.color);
    else if (name == "Border.Style")
        s.border.style = enumOf(v, kBorderStyles, ParaBorderStyle::None);
    else if ((side = sideOf(name, "Border.VisibleBorders.")) >= 0)
        s.border.visible[static_cast<size_t>(side)] = boolOf(v);
    else if ((side = sideOf(name, "Border.BorderOffsets.")) >= 0)
        s.border.offsets[static_cast<size_t>(side)] = intValue(v, 0);
    else if (name == "Background.Color")
        s.backColor = colorOf(v, s.backColor);
    else if ((side = sideOf(name, "Background.BorderOffsets.")) >= 0)
        s.backOffsets[static_cast<size_t>(side)] = intValue(v, 0);
    else if (name == "LineSpacing")
        s.lineSpacing = intValue(v, 100);
    else if (name == "LineSpacingType")
        s.lineSpacingType = static_cast<LineSpacingType>(enumOf(v, kLineSpacing, 0));
    else if (name == "BiDiMode")
        s.biDiMode = enumOf(v, kBiDi, 0);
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

// Picture data that is not binary matches no branch and is dropped. The fallbacks of 1 for
// StartFrom and 10 for FirstIndent are the same values levelItem() leaves out when writing.
void readLevelProperty(ListLevel& l, const std::string& name, const Value& v) {
    if (name == "ListType")
        l.type = static_cast<ListType>(enumOf(v, kListTypes, 0) % 10);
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
        l.markerAlignment = enumOf(v, kMarkerAligns, 0);
    else if (name == "Picture.Data" && v.type == ValueType::Binary)
        l.picture.assign(v.bytes.begin(), v.bytes.end());
    else if (name == "Options") {
        // An Options set without these members switches both flags off, which is how levelItem()
        // stores a level that has neither.
        l.continuous = hasMember(v, "rvloContinuous");
        l.levelReset = hasMember(v, "rvloLevelReset");
    } else if (name == "FormatStringCode") {
        // The 8-bit form: hex digits for bytes that are then decoded as ANSI text. Text that is
        // not valid hex leaves the format string as it was.
        if (auto bytes = decodeHex(textOf(v)))
            l.formatString =
                decodeAnsi({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    } else if (name == "FormatStringCodeW") {
        // The UTF-16 form of the same field. If a level has both forms, the one later in the
        // stream wins.
        if (auto text = decodeHexUnits(textOf(v))) l.formatString = *text;
    } else if (name == "FormatStringWCode") {
        // Differs from the name above just in the place of the W, but fills a separate field,
        // formatStringW.
        if (auto text = decodeHexUnits(textOf(v))) l.formatStringW = *text;
    } else if (name.starts_with("Font.")) {
        // Even a Font. property that none of the branches below knows sets the flag, which later
        // makes levelItem() write the font out again.
        l.hasFont = true;
        if (name == "Font.Name")
            l.fontName = textOf(v);
        else if (name == "Font.Height")
            l.fontHeight = intValue(v, 0);
        else if (name == "Font.Charset")
            l.fontCharset = charsetOf(v);
        else if (name == "Font.Color")
            l.fontColor = colorOf(v, l.fontColor);
        else if (name == "Font.Style")
            l.fontStyle = fontStyleBits(v);
    }
}

void readListProperty(ListStyle& s, const std::string& name, const Value& v) {
    if (name == "StyleName")
        s.name = textOf(v);
    else if (name == "OneLevelPreview")
        s.oneLevelPreview = boolOf(v);
    else if (name == "LstID")
        s.listId = intValue(v, 0);
    else if (name == "Levels" && v.type == ValueType::Collection) {
        // Appended in stream order, so a level's position in the vector is the level number that
        // list markers use.
        for (const auto& item : v.items) {
            ListLevel& level = s.levels.emplace_back();
            for (const auto& p : item.properties) readLevelProperty(level, p.path, p.value);
        }
    }
}

// The function pointer is what differs between the three kinds of style. An item without
// properties still adds a default style: items refer to styles by position, and skipping one would
// shift the numbers of those after it.
template <typename Style>
std::vector<Style> readStyles(std::span<const uint8_t> bytes,
                              void (*property)(Style&, const std::string&, const Value&)) {
    Value collection = streaming::readValueAt(bytes).value();
    // Odd properties fall back quietly, but without a collection there are no styles to number, so
    // this throws.
    if (collection.type != ValueType::Collection)
        throw Error(ErrorCode::Inconsistent, 0, "a style sheet is not a collection");
    std::vector<Style> styles;
    for (const auto& item : collection.items) {
        Style& style = styles.emplace_back();
        for (const auto& p : item.properties) property(style, p.path, p.value);
    }
    return styles;
}

// --- writing ---

// The properties of one collection item, written only where they differ from defaults.
class ItemWriter {
public:
    // Adds the property whatever its value; the methods below decide whether to leave it out and
    // then come here. The order of calls is the order of properties in the stream.
    void add(std::string path, Value value) {
        item.properties.push_back({std::move(path), std::move(value), -1});
    }
    // The fallback must be the value a newly made style has, because that is what a reader sees
    // when the property is absent. CharScale 100 is left out and reads back as 100 on that
    // condition alone.
    void integer(std::string_view path, int value, int fallback) {
        if (value != fallback) add(std::string(path), Value::integerValue(value));
    }
    void color(std::string_view path, int32_t value, int32_t fallback) {
        if (value != fallback) add(std::string(path), colorValue(value));
    }
    // Leaves out 0, so the first name of a table has to be the default. A number past the table
    // has no name and is left out too: 3 with the three names of kBiDi writes nothing.
    void enumeration(std::string_view path, int value, Names names) {
        if (value > 0 && static_cast<size_t>(value) < names.size())
            add(std::string(path), Value::ident(std::string(names[static_cast<size_t>(value)])));
    }
    // Leaves out an empty set. Where an empty set has a meaning of its own, callers use add()
    // instead.
    void members(std::string_view path, std::vector<std::string> names) {
        if (!names.empty()) add(std::string(path), Value::set(std::move(names)));
    }
    // Offsets of 0, 4, 0, 0 write a single property, the one ending in Top, with the value 4.
    void sides(std::string_view prefix, const std::array<int, 4>& values) {
        for (size_t i = 0; i < 4; ++i)
            integer(std::string(prefix) + std::string(kSides[i]), values[i], 0);
    }

    CollectionItem item;
};

// The reverse of fontStyleBits(): 10 gives fsItalic and fsStrikeOut. Bits above the fourth have no
// name and are dropped.
std::vector<std::string> fontStyleMembers(uint8_t bits) {
    std::vector<std::string> members;
    for (size_t i = 0; i < kFontStyles.size(); ++i)
        if (bits & (1u << i)) members.emplace_back(kFontStyles[i]);
    return members;
}

CollectionItem textStyleItem(const TextStyle& s) {
    // A default style to compare with, so most omissions follow the type by themselves. The bare
    // 0, 100 and -1 below do not and must be kept equal to its defaults by hand.
    const TextStyle d;
    ItemWriter w;
    w.add("StyleName", textValue(s.name));
    // A charset without an identifier is stored as its number; charsetOf() reads both forms.
    if (s.charset != d.charset) {
        std::string_view ident = identOfCharset(s.charset);
        w.add("Charset",
              ident.empty() ? Value::integerValue(s.charset) : Value::ident(std::string(ident)));
    }
    w.add("FontName", textValue(s.fontName));
    w.integer("Size", s.size, d.size);
    w.members("Style", fontStyleMembers(s.fontStyle));
    w.integer("VShift", s.vShift, 0);
    w.color("Color", s.color, d.color);
    w.color("BackColor", s.backColor, d.backColor);
    w.color("HoverColor", s.hoverColor, d.hoverColor);
    w.color("HoverBackColor", s.hoverBackColor, d.hoverBackColor);
    std::vector<std::string> ex;
    if (s.overline) ex.emplace_back("rvfsOverline");
    if (s.allCaps) ex.emplace_back("rvfsAllCaps");
    w.members("StyleEx", std::move(ex));
    if (s.jump) w.add("Jump", Value::boolean(true));
    w.integer("CharScale", s.charScale, 100);
    w.integer("CharSpacing", s.charSpacing, 0);
    w.enumeration("BiDiMode", s.biDiMode, kBiDi);
    w.enumeration("SubSuperScriptType", static_cast<int>(s.subSuper), kSubSuper);
    std::vector<std::string> options;
    if (s.htmlCode) options.emplace_back("rvteoHTMLCode");
    if (s.rtfCode) options.emplace_back("rvteoRTFCode");
    w.members("Options", std::move(options));
    w.enumeration("UnderlineType", s.underlineType, kUnderlines);
    w.color("UnderlineColor", s.underlineColor, d.underlineColor);
    w.integer("NextStyleNo", s.nextStyleNo, -1);
    // Written whatever its value, like the two names, so a reader need not rely on a default for
    // it.
    w.add("Unicode", Value::boolean(s.unicode));
    return std::move(w.item);
}

CollectionItem paraStyleItem(const ParaStyle& s) {
    const ParaStyle d;
    ItemWriter w;
    w.add("StyleName", textValue(s.name));
    w.integer("FirstIndent", s.firstIndent, 0);
    w.integer("LeftIndent", s.leftIndent, 0);
    w.integer("RightIndent", s.rightIndent, 0);
    w.integer("SpaceBefore", s.spaceBefore, 0);
    w.integer("SpaceAfter", s.spaceAfter, 0);
    w.enumeration("Alignment", static_cast<int>(s.alignment), kAlignments);
    w.integer("Border.Width", s.border.width, 1);
    w.integer("Border.InternalWidth", s.border.internalWidth, 1);
    w.color("Border.Color", s.border.color, d.border.color);
    w.enumeration("Border.Style", static_cast<int>(s.border.style), kBorderStyles);
    // Visible is the default for a side, so just the hidden ones are written: a style that hides
    // its left side gets Border.VisibleBorders.Left = False and nothing for the other three.
    for (size_t i = 0; i < 4; ++i)
        if (!s.border.visible[i])
            w.add("Border.VisibleBorders." + std::string(kSides[i]), Value::boolean(false));
    w.sides("Border.BorderOffsets.", s.border.offsets);
    w.color("Background.Color", s.backColor, d.backColor);
    w.sides("Background.BorderOffsets.", s.backOffsets);
    w.integer("LineSpacing", s.lineSpacing, 100);
    w.enumeration("LineSpacingType", static_cast<int>(s.lineSpacingType), kLineSpacing);
    std::vector<std::string> options;
    if (s.noWrap) options.emplace_back("rvpaoNoWrap");
    if (s.keepTogether) options.emplace_back("rvpaoKeepLinesTogether");
    if (s.keepWithNext) options.emplace_back("rvpaoKeepWithNext");
    w.members("Options", std::move(options));
    w.enumeration("BiDiMode", s.biDiMode, kBiDi);
    // Position is written even when 0, while a first-named alignment and an empty leader are left
    // out. The Tabs collection itself is written even with no tab stops in it.
    std::vector<CollectionItem> tabs;
    for (const auto& tab : s.tabs) {
        ItemWriter t;
        t.enumeration("Align", static_cast<int>(tab.align), kTabAligns);
        t.add("Position", Value::integerValue(tab.position));
        if (!tab.leader.empty()) t.add("Leader", textValue(tab.leader));
        tabs.push_back(std::move(t.item));
    }
    w.add("Tabs", Value::collection(std::move(tabs)));
    w.integer("NextParaNo", s.nextParaNo, -1);
    w.integer("DefStyleNo", s.defStyleNo, -1);
    return std::move(w.item);
}

CollectionItem levelItem(const ListLevel& l) {
    ItemWriter w;
    w.enumeration("ListType", static_cast<int>(l.type), kListTypes);
    w.integer("StartFrom", l.startFrom, 1);
    w.integer("ImageIndex", l.imageIndex, 0);
    w.integer("ILTag", l.imageListTag, 0);
    w.integer("LeftIndent", l.leftIndent, 0);
    w.integer("FirstIndent", l.firstIndent, 10);
    w.integer("MarkerIndent", l.markerIndent, 0);
    w.enumeration("MarkerAlignment", l.markerAlignment, kMarkerAligns);
    if (!l.picture.empty()) w.add("Picture.Data", Value::binary(l.picture));
    // Charset, colour and style are written without a comparison, so a level with a font has at
    // least three Font. properties and hasFont comes back true, even if the font is Arial with
    // height 0. Without a font none are written and the flag stays off.
    if (l.hasFont) {
        w.add("Font.Charset", Value::integerValue(l.fontCharset));
        w.add("Font.Color", colorValue(l.fontColor));
        if (l.fontName != "Arial") w.add("Font.Name", textValue(l.fontName));
        w.add("Font.Style", Value::set(fontStyleMembers(l.fontStyle)));
        w.integer("Font.Height", l.fontHeight, 0);
    }
    // Both flags on is the default and writes nothing. Both off writes an empty set, which reads
    // back as two cleared flags; members() would drop that set and the level would come back with
    // both on.
    if (!l.continuous || !l.levelReset) {
        std::vector<std::string> options;
        if (l.continuous) options.emplace_back("rvloContinuous");
        if (l.levelReset) options.emplace_back("rvloLevelReset");
        w.add("Options", Value::set(std::move(options)));
    }
    // The middle dot is the default format and is left out. Other formats are stored as hex of
    // UTF-16 units, never in the 8-bit FormatStringCode form, which the reader also accepts.
    if (l.formatString != u"\u00B7")
        w.add("FormatStringCodeW", textValue(encodeHexUnits(l.formatString)));
    if (!l.formatStringW.empty())
        w.add("FormatStringWCode", textValue(encodeHexUnits(l.formatStringW)));
    return std::move(w.item);
}

// Levels go in as a collection nested in the style's item, in order, because their position is
// their level number. The list id is written even when 0.
CollectionItem listStyleItem(const ListStyle& s) {
    ItemWriter w;
    w.add("StyleName", textValue(s.name));
    std::vector<CollectionItem> levels;
    for (const auto& level : s.levels) levels.push_back(levelItem(level));
    w.add("Levels", Value::collection(std::move(levels)));
    if (s.oneLevelPreview) w.add("OneLevelPreview", Value::boolean(true));
    w.add("LstID", Value::integerValue(s.listId));
    return std::move(w.item);
}

// Keeps the order of the vector, since a style's position is the number items use for it. No
// styles at all still make a collection with no items, which readStyles() accepts and turns back
// into an empty vector.
template <typename Style>
std::vector<uint8_t> writeStyles(const std::vector<Style>& styles,
                                 CollectionItem (*item)(const Style&)) {
    std::vector<CollectionItem> items;
    for (const auto& s : styles) items.push_back(item(s));
    return streaming::writeValueAlone(Value::collection(std::move(items)));
}

}  // namespace

// The bytes do not say which kind of style they hold, and nothing here checks it. Paragraph styles
// read as text styles would give just the properties whose names both share, such as StyleName and
// BiDiMode, so the caller must choose the function by the record the bytes came from.
std::vector<TextStyle> readTextStyles(std::span<const uint8_t> bytes) {
    return readStyles<TextStyle>(bytes, readTextProperty);
}
std::vector<ParaStyle> readParaStyles(std::span<const uint8_t> bytes) {
    return readStyles<ParaStyle>(bytes, readParaProperty);
}
std::vector<ListStyle> readListStyles(std::span<const uint8_t> bytes) {
    return readStyles<ListStyle>(bytes, readListProperty);
}

// The RVF writer stores the three results as separate records, so each is a complete stream value
// that its reading counterpart takes alone.
std::vector<uint8_t> writeTextStyles(const std::vector<TextStyle>& styles) {
    return writeStyles<TextStyle>(styles, textStyleItem);
}
std::vector<uint8_t> writeParaStyles(const std::vector<ParaStyle>& styles) {
    return writeStyles<ParaStyle>(styles, paraStyleItem);
}
std::vector<uint8_t> writeListStyles(const std::vector<ListStyle>& styles) {
    return writeStyles<ListStyle>(styles, listStyleItem);
}

}  // namespace qb::rich
