#pragma once

#include "drawing/viewer/block_viewer.h"
#include "streaming/object.h"

namespace qb::drawing {

enum class TBlockEditMode : uint8_t { bemResize, bemRotate, bemSegment };
enum class TBlockInsertMode : uint8_t {
    bimSelect,
    bimInsertLine,
    bimInsertRect,
    bimInsertEllipse,
    bimInsertPolygon,
    bimInsertPolyline,
    bimInsertSpline,
    bimInsertFillSpline,
    bimInsertBezier,
    bimInsertFillBezier,
    bimInsertBlockClass,
    bimInsertSnapPoint,
    bimInsertRoundRect,
    bimInsertText,
    bimInsertImage,
};

// A block viewer embedded in rich text. It carries its document in the binary property
// "KaruDTPDocument" and stores a few editor settings that have no effect here. It shows
// no scroll bars.
class TKaruDTP : public TBlockViewer {
    Q_OBJECT

public:
    explicit TKaruDTP(QWidget* parent = nullptr);

    TBlockEditMode BlockEditMode = TBlockEditMode::bemResize;
    TBlockInsertMode BlockInsertMode = TBlockInsertMode::bimSelect;
    bool SnapToGrid = false;
    int32_t GripSize = 0;
    bool HotTrack = false;
    bool HotArrow = false;

    // The "KaruDTPDocument" payload: a 4-byte length L, then L bytes of a block document.
    // A length beyond the payload reads what is there, with a diagnostic in the document.
    void readDocumentPayload(std::span<const uint8_t> payload);
    std::vector<uint8_t> documentPayload() const;

    // Applies the stored properties of the control's object record in stream order: the
    // viewer settings, the editor settings and the document payload (which comes last,
    // so the document is converted to the UnitType read before it). Placement and
    // events are the embedding page's business and are passed over, as are values of an
    // unexpected kind.
    void applyStoredProperties(const streaming::Object& record);
};

}  // namespace qb::drawing
