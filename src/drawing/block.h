#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/block_point.h"
#include "drawing/enums.h"
#include "drawing/fill_style.h"

namespace qb::drawing {

// The registered block classes; the stored class name is classNameOf().
enum class BlockClass : uint8_t {
    Block,
    Root,
    Rect,
    NewRect,
    RoundRect,
    Ellipse,
    Line,
    TextBlock,
    Image,
    Polygon,
    Polyline,
    Spline,
    FillSpline,
    Bezier,
    FillBezier,
    Arrow,
    KaruMetaImage,
};
inline constexpr int kBlockClassCount = 17;

std::string_view classNameOf(BlockClass cls);
// The block class stored under `name` (exact spelling); nullopt for unregistered names.
std::optional<BlockClass> findBlockClass(std::string_view name);

struct PointF {
    double x = 0;
    double y = 0;
    bool operator==(const PointF&) const = default;
};

struct RectF {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    void unite(const RectF& other);
};

class Root;

// Base of all drawing objects and a plain group container. A block owns its children;
// the first child of a shape is normally its caption. Coordinates are in the block's
// own frame: origin at (Left, Top) of the parent's frame, turned by Angle degrees
// clockwise on screen.
class Block {
public:
    explicit Block(BlockClass cls);
    virtual ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    BlockClass blockClass() const { return class_; }
    std::string_view className() const { return classNameOf(class_); }

    std::string Name;  // the object name; connections refer to it
    int32_t Tag = 0;
    BlockAlign Align = BlockAlign::salScale;
    std::u16string Hyperlink;
    std::u16string BlockName;
    bool Grouped = false;
    bool Locked = false;
    FillStyle Fill;
    StrokeStyle Stroke;
    BlockPoints Points{*this};
    double Angle = 0;
    double Left = 0;
    double Top = 0;
    double Width = 1;
    double Height = 1;
    uint32_t Data = 0;
    float rotationCenterX = 0.5f;
    float rotationCenterY = 0.5f;
    // Where the block's record began in the stream it was read from; -1 when made in code.
    int64_t recordOffset = -1;

    Block* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Block>>& children() const { return children_; }
    // Appends the block to the child list and makes this its parent; on the Root the
    // change hook hears of it.
    Block& AddChild(std::unique_ptr<Block> child);
    // Removes the child at `index` from the list and hands it to the caller.
    std::unique_ptr<Block> detachChild(size_t index);
    void clearChildren() { children_.clear(); }

    // The topmost ancestor when it is a Root, else nullptr.
    const Root* root() const;

    // A point of this block's frame in its parent's frame, and in page coordinates.
    PointF toParent(PointF p) const;
    PointF toPage(PointF p) const;
    // The page-coordinate bounds of the box's four corners.
    RectF GetBoxBounds() const;
    // GetBoxBounds widened by the larger of the outline width and 7 device pixels
    // (`pixelSize` is one device pixel in document units), joined with the children's.
    RectF GetBounds(double pixelSize) const;

    // Multiplies every length (points, outline width, box, rotation centre) by the ratio
    // of the units, then does the same in every child.
    void ConvertUnits(UnitType from, UnitType to);

    // Passes a notification up to the Root (see Root::HandleNotification).
    void Notify(int code, std::span<const double> params = {});

    // The caption made when the block was constructed, while it is still a child.
    Block* constructedCaption() const { return constructedCaption_; }
    void setConstructedCaption(Block* caption) { constructedCaption_ = caption; }

private:
    BlockClass class_;
    Block* parent_ = nullptr;
    Block* constructedCaption_ = nullptr;
    std::vector<std::unique_ptr<Block>> children_;
};

class TextBlock final : public Block {
public:
    TextBlock() : Block(BlockClass::TextBlock) {}
    std::u16string Text;
    std::u16string FontFamily = u"Verdana";
    double FontSize = 10;
    TextFontStyle Style = TextFontStyle::TextFontStyleRegular;
    bool WordWrap = true;
    TextAlignType TextAlign = TextAlignType::TextAlignCenter;
    TextAlignType VerticalTextAlign = TextAlignType::TextAlignCenter;
};

// Class "Image": a bitmap stretched over the box.
class ImageBlock final : public Block {
public:
    ImageBlock() : Block(BlockClass::Image) {}
    BmpBytes Picture;
};

// Class "KaruMetaImage": one encoded image file of any format the decoders read.
class MetaImageBlock final : public Block {
public:
    MetaImageBlock() : Block(BlockClass::KaruMetaImage) {}
    std::vector<uint8_t> ImageData;
};

// Notification codes the viewer and the post-load steps use.
enum NotificationCode : int {
    kNotifyInvalidateRect = 1,  // params: left, top, right, bottom in page coordinates
    kNotifySurfaceRequest = 11,
    kNotifyChildAdded = 22,
};

// Top of the block tree. Holds the hooks the viewer sets.
class Root final : public Block {
public:
    Root() : Block(BlockClass::Root) {}

    std::function<void(const RectF&)> onInvalidateRect;
    std::function<void()> onChange;
    std::function<void*()> onSurfaceRequest;
    // The unit of the document that owns this Root; none for a Root on its own.
    std::optional<UnitType> documentUnit;

    // Acts on a notification that climbed from `sender`: calls the hook for the code.
    void HandleNotification(int code, std::span<const double> params);
};

// Runs the class's constructor: a fresh GUID name and BlockName, defaults, the class's
// point set and, for shapes, an empty caption as first child.
std::unique_ptr<Block> createBlock(BlockClass cls);

// Adds a vertex as the editor does: named "vertex" and the number of points the
// collection holds once it is added, a free point that connections may attach to.
BlockPoint& addVertex(Block& block, double x, double y);

}  // namespace qb::drawing
