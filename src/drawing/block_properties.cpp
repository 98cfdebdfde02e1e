/*
 * Turns properties read from a stream into assignments on blocks, points and documents. Tables
 * pair a path with a small function that converts the value and stores it, and dispatch picks the
 * entry. Blocks try the common table first and then what their class adds. Values take effect one
 * at a time in stream order, so when one throws, those applied before it stay set.
 */
#include "drawing/block_properties.h"

#include "core/error.h"
#include "drawing/property_values.h"
#include "drawing/text_compare.h"

namespace qb::drawing {

using streaming::Property;
using streaming::Value;

namespace {

// A table row. Since apply is a plain function pointer, the lambdas in the tables can't capture
// anything, and their auto parameters take their types from this signature.
template <typename Target>
struct Setter {
    std::string_view path;
    void (*apply)(Target&, std::string_view, const Value&);
};

// Tells whether the path was found, not whether the value was good: a value that can't be
// converted leaves as an exception. The first matching row wins, and the setter gets the path as
// spelled in the stream, so messages show that spelling.
template <typename Target, size_t N>
bool dispatch(const Setter<Target> (&setters)[N], Target& target, const Property& p) {
    for (const auto& s : setters) {
        if (sameTextAscii(s.path, p.path)) {
            s.apply(target, p.path, p.value);
            return true;
        }
    }
    return false;
}

// Reports the offset of the property itself, which leads to the exact entry in the stream.
[[noreturn]] void unknown(std::string_view owner, const Property& p) {
    throw Error(ErrorCode::Inconsistent, p.offset,
                std::string(owner) + " has no property " + p.path);
}

// The writer stores colours as signed 32-bit numbers, so opaque black arrives as -16777216 and the
// cast brings back 0xFF000000.
Argb colourProperty(std::string_view path, const Value& v) {
    return static_cast<Argb>(integerProperty(path, v));
}

// The number enumProperty finds for a name is cast straight to E, so the list passed in must
// belong to that enumeration and follow its values.
template <typename E>
E enumValue(std::string_view path, const Value& v, std::span<const std::string_view> names) {
    return static_cast<E>(enumProperty(path, v, names));
}

// Reads the nested items of "Points", passing their entries to applyPointProperty.
void applyPoints(Block& b, std::string_view path, const Value& v) {
    if (v.type != streaming::ValueType::Collection)
        throw Error(ErrorCode::Inconsistent, v.offset, std::string(path) + " wants a collection");
    // An empty collection keeps the constructor's points; items replace them all.
    if (v.items.empty()) return;
    // Clearing frees the constructor's points, and with them links such as the one between the two
    // ends of a line. The links are made again after loading, from the stored names.
    b.Points.clear();
    for (const auto& item : v.items) {
        // The point joins the block before its entries are read. Whatever the item leaves out
        // keeps the BlockPoint default, and a missing Name keeps the generated one.
        BlockPoint& point = b.Points.add();
        for (const auto& p : item.properties) applyPointProperty(point, p);
    }
}

// Properties common to all block classes. A dotted path is compared as a whole, so "Data" and
// "Fill.Texture.Data" don't get in each other's way. A new row needs a matching line in
// document_writer.cpp to survive saving.
const Setter<Block> kBlockSetters[] = {
    {"Tag", [](Block& b, auto path, auto& v) { b.Tag = integerProperty(path, v); }},
    {"Align", [](Block& b, auto path,
                 auto& v) { b.Align = enumValue<BlockAlign>(path, v, blockAlignNames()); }},
    {"Hyperlink", [](Block& b, auto path, auto& v) { b.Hyperlink = stringProperty(path, v); }},
    {"BlockName", [](Block& b, auto path, auto& v) { b.BlockName = stringProperty(path, v); }},
    {"Grouped", [](Block& b, auto path, auto& v) { b.Grouped = booleanProperty(path, v); }},
    {"Locked", [](Block& b, auto path, auto& v) { b.Locked = booleanProperty(path, v); }},
    {"Fill.Color", [](Block& b, auto path, auto& v) { b.Fill.Color = colourProperty(path, v); }},
    {"Fill.Style",
     [](Block& b, auto path, auto& v) {
         b.Fill.Style = enumValue<FillStyleType>(path, v, fillStyleTypeNames());
     }},
    {"Fill.Pattern",
     [](Block& b, auto path, auto& v) {
         b.Fill.Pattern = enumValue<FillPatternType>(path, v, fillPatternNames());
     }},
    {"Fill.PatternColor",
     [](Block& b, auto path, auto& v) { b.Fill.PatternColor = colourProperty(path, v); }},
    {"Fill.GradientColor",
     [](Block& b, auto path, auto& v) { b.Fill.GradientColor = colourProperty(path, v); }},
    {"Fill.GradientAngle",
     [](Block& b, auto path, auto& v) { b.Fill.GradientAngle = floatProperty(path, v); }},
    {"Fill.Texture.Data",
     [](Block& b, auto path, auto& v) { b.Fill.Texture = picturePayload(path, v); }},
    {"Fill.TextureWrapStyle",
     [](Block& b, auto path, auto& v) {
         b.Fill.TextureWrapStyle = enumValue<TextureWrapModeType>(path, v, textureWrapModeNames());
     }},
    {"Fill.TextureScaleX",
     [](Block& b, auto path, auto& v) { b.Fill.TextureScaleX = floatProperty(path, v); }},
    {"Fill.TextureScaleY",
     [](Block& b, auto path, auto& v) { b.Fill.TextureScaleY = floatProperty(path, v); }},
    {"Fill.TextureOffsetX",
     [](Block& b, auto path, auto& v) { b.Fill.TextureOffsetX = floatProperty(path, v); }},
    {"Fill.TextureOffsetY",
     [](Block& b, auto path, auto& v) { b.Fill.TextureOffsetY = floatProperty(path, v); }},
    {"Fill.TextureShearX",
     [](Block& b, auto path, auto& v) { b.Fill.TextureShearX = floatProperty(path, v); }},
    {"Fill.TextureShearY",
     [](Block& b, auto path, auto& v) { b.Fill.TextureShearY = floatProperty(path, v); }},
    {"Stroke.Clear",
     [](Block& b, auto path, auto& v) { b.Stroke.Clear = booleanProperty(path, v); }},
    {"Stroke.Cap",
     [](Block& b, auto path, auto& v) { b.Stroke.Cap = lineCapOf(integerProperty(path, v)); }},
    {"Stroke.CapEnd",
     [](Block& b, auto path, auto& v) { b.Stroke.CapEnd = lineCapOf(integerProperty(path, v)); }},
    {"Stroke.Color",
     [](Block& b, auto path, auto& v) { b.Stroke.Color = colourProperty(path, v); }},
    {"Stroke.Pattern",
     [](Block& b, auto path, auto& v) {
         b.Stroke.Pattern = enumValue<LinePatternType>(path, v, linePatternNames());
     }},
    {"Stroke.Width", [](Block& b, auto path, auto& v) { b.Stroke.Width = floatProperty(path, v); }},
    {"Points", applyPoints},
    {"Angle", [](Block& b, auto path, auto& v) { b.Angle = floatProperty(path, v); }},
    {"Left", [](Block& b, auto path, auto& v) { b.Left = floatProperty(path, v); }},
    {"Top", [](Block& b, auto path, auto& v) { b.Top = floatProperty(path, v); }},
    {"Width", [](Block& b, auto path, auto& v) { b.Width = floatProperty(path, v); }},
    {"Height", [](Block& b, auto path, auto& v) { b.Height = floatProperty(path, v); }},
    {"Data", [](Block& b, auto path,
                auto& v) { b.Data = static_cast<uint32_t>(integerProperty(path, v)); }},
};

// Looked at only after kBlockSetters has no match, so a path listed in both tables would never
// reach this one.
const Setter<TextBlock> kTextSetters[] = {
    {"Text", [](TextBlock& t, auto path, auto& v) { t.Text = stringProperty(path, v); }},
    {"FontFamily",
     [](TextBlock& t, auto path, auto& v) { t.FontFamily = stringProperty(path, v); }},
    {"FontSize", [](TextBlock& t, auto path, auto& v) { t.FontSize = floatProperty(path, v); }},
    {"Style", [](TextBlock& t, auto path,
                 auto& v) { t.Style = enumValue<TextFontStyle>(path, v, textFontStyleNames()); }},
    {"WordWrap", [](TextBlock& t, auto path, auto& v) { t.WordWrap = booleanProperty(path, v); }},
    {"TextAlign",
     [](TextBlock& t, auto path, auto& v) {
         t.TextAlign = enumValue<TextAlignType>(path, v, textAlignNames());
     }},
    {"VerticalTextAlign",
     [](TextBlock& t, auto path, auto& v) {
         t.VerticalTextAlign = enumValue<TextAlignType>(path, v, textAlignNames());
     }},
};

// The two link properties are kept as text here, because their targets may not exist yet: the
// "start" of a line names "end", which is read after it.
const Setter<BlockPoint> kPointSetters[] = {
    {"X", [](BlockPoint& p, auto path, auto& v) { p.X = floatProperty(path, v); }},
    {"Y", [](BlockPoint& p, auto path, auto& v) { p.Y = floatProperty(path, v); }},
    {"Name", [](BlockPoint& p, auto path, auto& v) { p.Name = stringProperty(path, v); }},
    {"Align", [](BlockPoint& p, auto path,
                 auto& v) { p.Align = enumValue<PointAlign>(path, v, pointAlignNames()); }},
    {"Kind", [](BlockPoint& p, auto path,
                auto& v) { p.Kind = enumValue<PointKind>(path, v, pointKindNames()); }},
    {"Style",
     [](BlockPoint& p, auto path, auto& v) {
         if (v.type != streaming::ValueType::Set)
             throw Error(ErrorCode::Inconsistent, v.offset, std::string(path) + " wants a set");
         // The stored set replaces the old state: an empty set turns Connect off, and a set with
         // psConnect turns it on. A member of another name is refused rather than skipped.
         p.Connect = false;
         for (const auto& member : v.names) {
             if (!sameTextAscii(member, kPointStyleConnect))
                 throw Error(ErrorCode::Inconsistent, v.offset,
                             std::string(path) + " has no member named " + member);
             p.Connect = true;
         }
     }},
    {"MoveStyle", [](BlockPoint& p, auto path,
                     auto& v) { p.Move = enumValue<MoveStyle>(path, v, moveStyleNames()); }},
    {"Enabled", [](BlockPoint& p, auto path, auto& v) { p.Enabled = booleanProperty(path, v); }},
    {"CenterPointName",
     [](BlockPoint& p, auto path, auto& v) { p.CenterPointName = stringProperty(path, v); }},
    {"ConnectedPointsList",
     [](BlockPoint& p, auto path, auto& v) { p.ConnectedPointsList = stringProperty(path, v); }},
};

// Stream order matters for the paper: Width and Height go straight into the fields, so they must
// come after Kind to override its preset size. writeDocument writes them in that order.
const Setter<BlockDocument> kDocumentSetters[] = {
    {"Tag", [](BlockDocument& d, auto path, auto& v) { d.Tag = integerProperty(path, v); }},
    {"UnitType", [](BlockDocument& d, auto path,
                    auto& v) { d.SetUnitType(enumValue<UnitType>(path, v, unitTypeNames())); }},
    // The preset loads in inches whatever the unit; a stored size that follows wins.
    {"Paper.Kind",
     [](BlockDocument& d, auto path, auto& v) {
         d.Paper.setKind(enumValue<PaperKind>(path, v, paperKindNames()));
     }},
    {"Paper.Orientation",
     [](BlockDocument& d, auto path, auto& v) {
         d.Paper.setOrientation(enumValue<PaperOrientation>(path, v, paperOrientationNames()));
     }},
    {"Paper.Width",
     [](BlockDocument& d, auto path, auto& v) { d.Paper.Width = floatProperty(path, v); }},
    {"Paper.Height",
     [](BlockDocument& d, auto path, auto& v) { d.Paper.Height = floatProperty(path, v); }},
};

// Handles what belongs to one class alone. False means that the class has no such path, which the
// caller turns into an error; the casts rely on allocate having made the type that fits
// blockClass().
bool applyClassProperty(Block& block, const Property& p) {
    switch (block.blockClass()) {
        case BlockClass::TextBlock:
            return dispatch(kTextSetters, static_cast<TextBlock&>(block), p);
        case BlockClass::Image:
            // The path is checked before the value is converted, so a foreign path is reported as
            // unknown and not as a bad picture.
            if (!sameTextAscii(p.path, "Image.Data")) return false;
            static_cast<ImageBlock&>(block).Picture = picturePayload(p.path, p.value);
            return true;
        case BlockClass::KaruMetaImage:
            // Here the path is the bare class name, without the ".Data" ending that Image uses.
            if (!sameTextAscii(p.path, "KaruMetaImage")) return false;
            static_cast<MetaImageBlock&>(block).ImageData = picturePayload(p.path, p.value);
            return true;
        default:
            return false;
    }
}

}  // namespace

// "Text" on a TextBlock misses the common table and is found in the second step; on a Rect both
// steps miss and the call throws.
void applyBlockProperty(Block& block, const Property& p) {
    if (!dispatch(kBlockSetters, block, p) && !applyClassProperty(block, p))
        unknown(block.className(), p);
}

// The reader calls this for the document's own entries, before any block has been read.
void applyDocumentProperty(BlockDocument& document, const Property& p) {
    if (!dispatch(kDocumentSetters, document, p)) unknown("BlockDocument", p);
}

// Serves the items of a "Points" collection, so an error carries the offset of the entry inside
// the item.
void applyPointProperty(BlockPoint& point, const Property& p) {
    if (!dispatch(kPointSetters, point, p)) unknown("BlockPoint", p);
}

}  // namespace qb::drawing
