/*
 * Restores an embedded viewer from a stored object record and packs its document back into a
 * payload. applyStoredProperties walks the record and hands values to the viewer's setters or to
 * plain editor fields. The binary document goes through readDocumentPayload, which loads it by way
 * of LoadFromStream and so replaces the current document. Order matters, because a setting acts on
 * the state left by the properties before it.
 */
#include "drawing/viewer/karu_dtp.h"

#include <algorithm>

#include "core/byte_reader.h"
#include "core/byte_writer.h"
#include "core/error.h"
#include "drawing/text_compare.h"

namespace qb::drawing {

using streaming::Value;

namespace {

using namespace std::string_view_literals;

// The position of a name is cast to the enum, so these tables must keep the order of the
// enumerators: "bemRotate" at 1 is TBlockEditMode::bemRotate.
constexpr std::string_view kEditModes[] = {"bemResize"sv, "bemRotate"sv, "bemSegment"sv};
constexpr std::string_view kInsertModes[] = {
    "bimSelect"sv,           "bimInsertLine"sv,       "bimInsertRect"sv,
    "bimInsertEllipse"sv,    "bimInsertPolygon"sv,    "bimInsertPolyline"sv,
    "bimInsertSpline"sv,     "bimInsertFillSpline"sv, "bimInsertBezier"sv,
    "bimInsertFillBezier"sv, "bimInsertBlockClass"sv, "bimInsertSnapPoint"sv,
    "bimInsertRoundRect"sv,  "bimInsertText"sv,       "bimInsertImage"sv};
constexpr std::string_view kGridKinds[] = {"gkAuto"sv, "gkFixed"sv};
constexpr std::string_view kViewKinds[] = {"vkPage"sv, "vkBlank"sv};

// A value that is not an identifier, or a name not in the table, leaves the setting as it was.
template <typename E>
void setEnum(const Value& v, std::span<const std::string_view> names, auto&& apply) {
    if (v.type != streaming::ValueType::Ident) return;
    if (auto ordinal = findOrdinal(names, v.bytes)) apply(static_cast<E>(*ordinal));
}

}  // namespace

// Hiding the bars does not stop scrolling: the wheel still moves the view through scrollTo.
TKaruDTP::TKaruDTP(QWidget* parent) : TBlockViewer(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TKaruDTP::readDocumentPayload(std::span<const uint8_t> payload) {
    ByteReader in(payload);
    // With fewer than 4 bytes there is no length to read, and an empty drawing is loaded.
    const int64_t stored = payload.size() >= 4 ? in.i32("the document length") : 0;
    // A 10-byte payload with a stored length of 100 has 6 bytes left, so 6 are read; a negative
    // length reads none. Bytes beyond a shorter length are ignored.
    const int64_t length = std::clamp<int64_t>(stored, 0, in.remaining());
    LoadFromStream(
        payload.subspan(static_cast<size_t>(in.position()), static_cast<size_t>(length)));
    // Added after loading, because loading puts a new document, with its own diagnostics, in
    // place.
    if (stored != length)
        document()->diagnostics.push_back({ErrorCode::Truncated,
                                           "the drawing is " + std::to_string(stored) +
                                               " bytes long by its length, but " +
                                               std::to_string(length) + " bytes are there",
                                           0});
}

std::vector<uint8_t> TKaruDTP::documentPayload() const {
    ByteWriter out;
    // The length is known only after writing, so a zero holds its place and is patched later. It
    // leaves out its own 4 bytes; without a document the payload is just a zero length.
    out.i32(0);
    if (document()) document()->WriteBinary(out);
    out.patchI32(0, static_cast<int32_t>(out.size() - 4));
    return out.take();
}

// Names match without regard to ASCII case, and properties that fit no branch are passed over.
void TKaruDTP::applyStoredProperties(const streaming::Object& record) {
    for (const auto& p : record.properties) {
        const Value& v = p.value;
        auto is = [&](std::string_view name) { return sameTextAscii(p.path, name); };
        if (is("KaruDTPDocument") && v.type == streaming::ValueType::Binary) {
            readDocumentPayload(v.toBinary());
        } else if (is("Scale") && v.isNumber()) {
            setScale(static_cast<float>(v.toNumber()));
        } else if ((is("GridHSize") || is("GridVSize")) && v.isNumber()) {
            // Taken in the unit set so far: a spacing of 0.05 read before a change from inches to
            // millimetres becomes 1.27, while one read after it stays as stored.
            is("GridHSize") ? setGridHSize(v.toNumber()) : setGridVSize(v.toNumber());
        } else if (v.isBoolean()) {
            bool b = v.toBoolean();
            if (is("ShowAsOutlines")) setShowAsOutlines(b);
            if (is("ShowGrid")) setShowGrid(b);
            if (is("ShowRulers")) setShowRulers(b);
            if (is("Smooth")) setSmooth(b);
            if (is("SnapToGrid")) SnapToGrid = b;
            if (is("HotTrack")) HotTrack = b;
            if (is("HotArrow")) HotArrow = b;
        } else if (is("GripSize") && v.isInteger()) {
            GripSize = static_cast<int32_t>(v.integer);
        } else if (is("GridKind")) {
            setEnum<TGridKind>(v, kGridKinds, [&](TGridKind k) { setGridKind(k); });
        } else if (is("ViewKind")) {
            setEnum<TViewKind>(v, kViewKinds, [&](TViewKind k) { setViewKind(k); });
        } else if (is("UnitType")) {
            // Converts the current document too; one loaded later is converted by SetDocument.
            setEnum<UnitType>(v, unitTypeNames(), [&](UnitType u) { setUnitType(u); });
        } else if (is("Paper")) {
            // Paper and Orientation change the document held at this moment, so a payload read
            // afterwards brings its own.
            setEnum<PaperKind>(v, paperKindNames(), [&](PaperKind k) { setPaper(k); });
        } else if (is("Orientation")) {
            setEnum<PaperOrientation>(v, paperOrientationNames(),
                                      [&](PaperOrientation o) { setOrientation(o); });
        } else if (is("BlockEditMode")) {
            setEnum<TBlockEditMode>(v, kEditModes, [&](TBlockEditMode m) { BlockEditMode = m; });
        } else if (is("BlockInsertMode")) {
            setEnum<TBlockInsertMode>(v, kInsertModes,
                                      [&](TBlockInsertMode m) { BlockInsertMode = m; });
        }
    }
}

}  // namespace qb::drawing
