/*
 * Writes a document as a component stream that DocumentReader can read back. A record is a header,
 * a list of properties and a list of child records, and both lists need their own endList.
 * writeDocument writes the document's record with the Root inside it, and writeBlock repeats the
 * pattern down the tree. Paths and value forms have to agree with the setter tables in
 * block_properties.cpp, since the reader rejects a path it doesn't know.
 */
#include "drawing/block_document.h"
#include "drawing/post_load.h"
#include "streaming/component_writer.h"

namespace qb::drawing {

using streaming::ComponentWriter;
using streaming::Value;

namespace {

// Floats equal to 0, empty strings and a zero Tag are left out; everything else is
// written, enumerations and Booleans at their first value included.
class DocumentWriter {
public:
    explicit DocumentWriter(ByteWriter& out) : w_(out) {}

    void writeDocument(const BlockDocument& d) {
        w_.writeSignature();
        w_.beginObject("BlockDocument", d.Name);
        if (d.Tag != 0) integer("Tag", d.Tag);
        ident("UnitType", unitTypeNames(), d.unitType());
        ident("Paper.Kind", paperKindNames(), d.Paper.Kind);
        ident("Paper.Orientation", paperOrientationNames(), d.Paper.Orientation);
        number("Paper.Width", d.Paper.Width);
        number("Paper.Height", d.Paper.Height);
        // Ends the properties; the endList after writeBlock ends the children. Without this one
        // the reader would take the Root's header for another property.
        w_.endList();
        writeBlock(d.root());
        w_.endList();
    }

private:
    void integer(std::string_view path, int64_t v) {
        w_.writeProperty(path, Value::integerValue(v));
    }
    // Going through int32_t makes the top alpha bit the sign: 0xFF000000 is written as -16777216,
    // not as 4278190080.
    void colour(std::string_view path, Argb v) { integer(path, static_cast<int32_t>(v)); }
    // Negative zero is left out as well, since it compares equal to 0.
    void number(std::string_view path, double v) {
        if (v != 0) w_.writeProperty(path, Value::extended(v));
    }
    void text(std::string_view path, std::u16string_view v) {
        if (!v.empty()) w_.writeProperty(path, Value::text(v));
    }
    void boolean(std::string_view path, bool v) { w_.writeProperty(path, Value::boolean(v)); }
    // The names must be the same list that the setter for this path uses, or the value won't be
    // recognised on reading.
    template <typename E>
    void ident(std::string_view path, std::span<const std::string_view> names, E v) {
        w_.writeProperty(path, Value::ident(std::string(nameOf(names, v))));
    }
    // The payload is a 32-bit byte count and then the bytes, so a 3-byte picture takes 7. An empty
    // picture is still written, with a count of 0. The position from beginBinary has to go back to
    // endBinary once the bytes are out.
    void picture(std::string_view path, std::span<const uint8_t> bytes) {
        size_t at = w_.beginBinary(path);
        w_.bytes().i32(static_cast<int32_t>(bytes.size()));
        w_.bytes().bytes(bytes);
        w_.endBinary(at);
    }

    // A block's own properties come before its children, and the children keep their order, which
    // is how readInto rebuilds the tree. The recursion goes as deep as the blocks are nested.
    void writeBlock(const Block& b) {
        w_.beginObject(b.className(), b.Name);
        if (b.Tag != 0) integer("Tag", b.Tag);
        ident("Align", blockAlignNames(), b.Align);
        text("Hyperlink", b.Hyperlink);
        text("BlockName", b.BlockName);
        boolean("Grouped", b.Grouped);
        boolean("Locked", b.Locked);
        writeFill(b.Fill);
        writeStroke(b.Stroke);
        writePoints(b.Points);
        number("Angle", b.Angle);
        number("Left", b.Left);
        number("Top", b.Top);
        number("Width", b.Width);
        number("Height", b.Height);
        // Written even when 0. The cast stores 0xFFFFFFFF as -1, and the setter casts it back to
        // unsigned.
        integer("Data", static_cast<int32_t>(b.Data));
        writeClassProperties(b);
        w_.endList();
        for (const auto& child : b.children()) writeBlock(*child);
        w_.endList();
    }

    void writeFill(const FillStyle& f) {
        colour("Fill.Color", f.Color);
        ident("Fill.Style", fillStyleTypeNames(), f.Style);
        ident("Fill.Pattern", fillPatternNames(), f.Pattern);
        colour("Fill.PatternColor", f.PatternColor);
        colour("Fill.GradientColor", f.GradientColor);
        number("Fill.GradientAngle", f.GradientAngle);
        picture("Fill.Texture.Data", f.Texture);
        ident("Fill.TextureWrapStyle", textureWrapModeNames(), f.TextureWrapStyle);
        number("Fill.TextureScaleX", f.TextureScaleX);
        number("Fill.TextureScaleY", f.TextureScaleY);
        number("Fill.TextureOffsetX", f.TextureOffsetX);
        number("Fill.TextureOffsetY", f.TextureOffsetY);
        number("Fill.TextureShearX", f.TextureShearX);
        number("Fill.TextureShearY", f.TextureShearY);
    }

    void writeStroke(const StrokeStyle& s) {
        boolean("Stroke.Clear", s.Clear);
        // Caps are stored as numbers, not names, because the reader passes them through lineCapOf.
        integer("Stroke.Cap", static_cast<int32_t>(s.Cap));
        integer("Stroke.CapEnd", static_cast<int32_t>(s.CapEnd));
        colour("Stroke.Color", s.Color);
        ident("Stroke.Pattern", linePatternNames(), s.Pattern);
        number("Stroke.Width", s.Width);
    }

    void writePoints(const BlockPoints& points) {
        w_.beginCollection("Points");
        for (const auto& p : points) {
            w_.beginItem();
            // A coordinate of 0 is left out and comes back from the BlockPoint default, so a point
            // at the left top corner stores neither X nor Y.
            number("X", p->X);
            number("Y", p->Y);
            text("Name", p->Name);
            ident("Align", pointAlignNames(), p->Align);
            ident("Kind", pointKindNames(), p->Kind);
            // An empty set is written too, so that Connect being off is explicit.
            w_.writeProperty("Style", Value::set(p->Connect ? std::vector<std::string>{"psConnect"}
                                                            : std::vector<std::string>{}));
            ident("MoveStyle", moveStyleNames(), p->Move);
            boolean("Enabled", p->Enabled);
            // The name comes from the live link, not from the CenterPointName text read earlier,
            // so a renamed point is still stored correctly.
            if (p->centerPoint) text("CenterPointName", p->centerPoint->Name);
            text("ConnectedPointsList", connectedPointsList(*p));
            w_.endList();
        }
        w_.endList();
    }

    // Gives block and point pairs joined by commas, such as "A=right,B=left" for links to a point
    // of block A and one of block B. It follows the pointers, so the linked points and their
    // blocks must still exist.
    static std::u16string connectedPointsList(const BlockPoint& p) {
        std::u16string out;
        for (const BlockPoint* other : p.connectedPoints) {
            if (!out.empty()) out += u',';
            out += wideName(*other->block) + u"=" + other->Name;
        }
        return out;
    }

    // Classes not listed add nothing beyond the common properties. A new case needs its
    // counterpart in applyClassProperty.
    void writeClassProperties(const Block& b) {
        switch (b.blockClass()) {
            case BlockClass::TextBlock: {
                const auto& t = static_cast<const TextBlock&>(b);
                text("Text", t.Text);
                text("FontFamily", t.FontFamily);
                number("FontSize", t.FontSize);
                ident("Style", textFontStyleNames(), t.Style);
                boolean("WordWrap", t.WordWrap);
                ident("TextAlign", textAlignNames(), t.TextAlign);
                ident("VerticalTextAlign", textAlignNames(), t.VerticalTextAlign);
                break;
            }
            case BlockClass::Image:
                picture("Image.Data", static_cast<const ImageBlock&>(b).Picture);
                break;
            case BlockClass::KaruMetaImage:
                picture("KaruMetaImage", static_cast<const MetaImageBlock&>(b).ImageData);
                break;
            default:
                break;
        }
    }

    ComponentWriter w_;
};

}  // namespace

void BlockDocument::WriteBinary(ByteWriter& out) const {
    DocumentWriter(out).writeDocument(*this);
}

}  // namespace qb::drawing
