/*
 * Turns a parsed page into a QTextDocument by walking its items with one cursor, and can paint the
 * result to an image. The build sets the root frame first, then fills in the text, then adds the
 * notes gathered on the way. The fill step opens paragraphs and border frames and hands each item
 * to an inserter; table cells and note texts come back through the same fill step, so nesting is
 * plain recursion. Format caches, picture numbers and note lists last for one build. The page
 * colour has to be settled before text goes in, because cached text formats depend on it.
 */
#include "richtext/qt/rich_text_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "core/code_page.h"
#include "pictures/picture_decoder.h"
#include "richtext/text_export.h"

namespace qb::rich {

namespace {

// The mask drops the alpha byte of the fallback, and QColor::fromRgb ignores alpha, so the result
// is opaque.
QColor qColor(int32_t color, QRgb fallback) {
    return QColor::fromRgb(rgbOfColor(color, fallback & 0xFFFFFF));
}

// The length is passed along, so a NUL inside the text does not end it early.
QString qUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Draws a control as a framed box with its class name, until the display layer puts a
// widget there.
class ControlPlaceholder : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        // A format without the property yields an invalid size, which counts as empty and becomes
        // 80 by 20.
        QSizeF size = format.property(kControlSizeProperty).toSizeF();
        return size.isEmpty() ? QSizeF(80, 20) : size;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        drawControlPlaceholder(*painter, rect, format.property(kControlClassProperty).toString());
    }
};

// Sizes below 1 are raised to 1, since a QImage without pixels is null and cannot be painted on.
QImage placeholderImage(int width, int height) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // A one-pixel outline reaches one pixel past the size given, so 31 by 31 is what frames a 32
    // by 32 image.
    p.drawRect(0, 0, image.width() - 1, image.height() - 1);
    return image;
}

// Returns 0 for a missing key and for text that is no number or does not fit an int; the caller in
// image() reads 0 as "not given". Parsing stops at the first character that is no digit, so
// "120px" gives 120.
int extraInt(const Item& item, std::string_view key) {
    const std::string* value = item.extra(key);
    if (!value) return 0;
    int number = 0;
    std::from_chars(value->data(), value->data() + value->size(), number);
    return number;
}

// Alignments without a case of their own sit on the baseline.
QTextCharFormat::VerticalAlignment verticalAlignment(ObjectVAlign vAlign) {
    switch (vAlign) {
        case ObjectVAlign::Middle:
        case ObjectVAlign::AbsMiddle:
            return QTextCharFormat::AlignMiddle;
        case ObjectVAlign::AbsTop:
            return QTextCharFormat::AlignTop;
        case ObjectVAlign::AbsBottom:
            return QTextCharFormat::AlignBottom;
        default:
            return QTextCharFormat::AlignBaseline;
    }
}

// OfRow has no case here: table() replaces it with the row's value first, and a row that itself
// says OfRow ends up at the top.
QTextCharFormat::VerticalAlignment verticalAlignment(CellVAlign vAlign) {
    switch (vAlign) {
        case CellVAlign::Middle:
            return QTextCharFormat::AlignMiddle;
        case CellVAlign::Bottom:
            return QTextCharFormat::AlignBottom;
        default:
            return QTextCharFormat::AlignTop;
    }
}

QTextOption::TabType tabType(TabAlign align) {
    switch (align) {
        case TabAlign::Right:
            return QTextOption::RightTab;
        case TabAlign::Center:
            return QTextOption::CenterTab;
        default:
            return QTextOption::LeftTab;
    }
}

// Where a note's mark and its text sit: each links to the other.
struct NoteAnchors {
    // Anchor name at the mark in the running text.
    QString mark;
    // Anchor name at the number that opens the note's own text.
    QString text;
};

// The ordinal is the note's place in the list of its kind, counted from 1, not the number printed.
// The second footnote gets "_ftnref2" for its mark and "_ftn2" for its text; the second endnote
// gets "_ednref2" and "_edn2", so the two kinds cannot collide.
NoteAnchors noteAnchors(ItemKind kind, size_t ordinal) {
    const QString prefix =
        kind == ItemKind::Endnote ? QStringLiteral("_edn") : QStringLiteral("_ftn");
    const QString number = QString::number(ordinal);
    return {prefix + QStringLiteral("ref") + number, prefix + number};
}

// Takes the format by value, so the link is put on a copy and the cached style format stays as it
// was.
QTextCharFormat linked(QTextCharFormat f, const QString& name, const QString& target) {
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    f.setAnchor(true);
    f.setAnchorNames({name});
    f.setAnchorHref(QLatin1Char('#') + target);
    return f;
}

// The share of the page's width the rule above the notes takes.
constexpr double kNoteRulePercent = 30;

// Holds references to the page, the options and the document, and pointers to the page's notes, so
// all of them must outlive it. One instance serves one build.
class DocumentBuilder {
public:
    DocumentBuilder(const RichPage& page, const BridgeOptions& options, QTextDocument& doc)
        : page_(page), options_(options), doc_(doc) {}

    void build();

private:
    void fill(QTextCursor& cursor, const Document& document, bool fresh);
    QTextFrame* borderFrame(QTextCursor& cursor, int paraNo);
    void item(QTextCursor& cursor, const Item& item, int index);
    void table(QTextCursor& cursor, const Table& table);
    void image(QTextCursor& cursor, const QImage& image, const Item& item, ObjectVAlign vAlign);
    void rule(QTextCursor& cursor, QColor color, int width, double percent = 100);
    void note(QTextCursor& cursor, const Item& item);
    void notes(QTextCursor& cursor);
    QTextCharFormat charFormat(int style) const;
    QTextCharFormat makeCharFormat(int style) const;
    QTextBlockFormat blockFormat(int para) const;
    QTextBlockFormat makeBlockFormat(int para) const;
    void anchor(QTextCursor& cursor, const Checkpoint& checkpoint);

    const RichPage& page_;
    const BridgeOptions& options_;
    QTextDocument& doc_;
    // Handed to showStyle with each text format. Stays white unless build() finds a solid
    // background.
    QColor pageColor_ = Qt::white;
    // Number of the next picture resource, which keeps the resource names apart.
    int resources_ = 0;
    // Notes met so far, shown after the text; and the one whose text is being filled.
    std::vector<const Note*> footnotes_, endnotes_;
    // Set only while notes() fills a note's text; note() tells by it whether a reference without a
    // note of its own should link back.
    std::optional<NoteAnchors> shownNote_;
    // Made once per style and shared by every run of it: a page uses few styles over
    // many runs, and the document finds a format it has seen by its cached hash.
    mutable std::vector<std::optional<QTextCharFormat>> charFormats_;
    // Indexed by the slot from styleSlot, as charFormats_ is.
    mutable std::vector<std::optional<QTextBlockFormat>> blockFormats_;
};

// The slot of a style number in a cache of `count` styles: an unknown number shows
// as the style the sheet falls back to, which is style 0.
size_t styleSlot(int styleNo, size_t count) {
    // With 5 styles, 4 keeps its slot, while 5 and -1 both go to slot 0. An empty sheet gives slot
    // 0 as well, which is why cachedFormat grows the cache on demand.
    return styleNo >= 0 && static_cast<size_t>(styleNo) < count ? static_cast<size_t>(styleNo) : 0;
}

// The reference points into the vector, and a later call with a higher slot can move the elements.
// charFormat and blockFormat therefore return copies.
template <typename Format, typename Make>
const Format& cachedFormat(std::vector<std::optional<Format>>& cache, size_t slot, Make make) {
    if (slot >= cache.size()) cache.resize(slot + 1);
    if (!cache[slot]) cache[slot] = make();
    return *cache[slot];
}

// What is cached is the format after showStyle has changed it, so the hook runs once per slot and
// sees the page colour of that moment. A call before build() has set pageColor_ would keep formats
// made for white.
QTextCharFormat DocumentBuilder::charFormat(int styleNo) const {
    const size_t slot = styleSlot(styleNo, page_.styles.textStyles.size());
    return cachedFormat(charFormats_, slot, [&] {
        QTextCharFormat f = makeCharFormat(styleNo);
        if (options_.showStyle) options_.showStyle(f, pageColor_);
        return f;
    });
}

QTextCharFormat DocumentBuilder::makeCharFormat(int styleNo) const {
    const TextStyle& s = page_.styles.textStyle(styleNo);
    QTextCharFormat f;
    f.setFontFamilies({qUtf8(s.fontName)});
    f.setFontPointSize(zoomedSize(s.size, options_.zoomPercent));
    f.setFontWeight(s.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic());
    f.setFontUnderline(s.underline());
    f.setFontStrikeOut(s.strikeOut());
    f.setFontOverline(s.overline);
    if (s.allCaps) f.setFontCapitalization(QFont::AllUppercase);
    // 100 is the normal width and needs no property; zero and negative scales are ignored. The
    // clamp keeps to the range QFont accepts.
    if (s.charScale != 100 && s.charScale > 0) f.setFontStretch(std::clamp(s.charScale, 1, 4000));
    // The spacing type makes Qt read the value as pixels instead of a percentage. A negative value
    // passes too and draws the letters closer.
    if (s.charSpacing)
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing), f.setFontLetterSpacing(s.charSpacing);
    f.setForeground(qColor(s.color, 0x000000));
    // Left unset without a colour of its own, so the paragraph, cell or page behind the text shows
    // through.
    if (isColorSet(s.backColor)) f.setBackground(qColor(s.backColor, 0xFFFFFF));
    if (s.subSuper == SubSuper::Subscript) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (s.subSuper == SubSuper::Superscript)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    return f;
}

// Returns a copy, which fill() changes for bordered paragraphs and page breaks without touching
// the cache.
QTextBlockFormat DocumentBuilder::blockFormat(int paraNo) const {
    const size_t slot = styleSlot(paraNo, page_.styles.paraStyles.size());
    return cachedFormat(blockFormats_, slot, [&] { return makeBlockFormat(paraNo); });
}

QTextBlockFormat DocumentBuilder::makeBlockFormat(int paraNo) const {
    const ParaStyle& p = page_.styles.paraStyle(paraNo);
    QTextBlockFormat f;
    // A value that matches no case leaves the alignment unset, and Qt's default applies.
    switch (p.alignment) {
        case Alignment::Left:
            f.setAlignment(Qt::AlignLeft);
            break;
        case Alignment::Right:
            f.setAlignment(Qt::AlignRight);
            break;
        case Alignment::Center:
            f.setAlignment(Qt::AlignHCenter);
            break;
        case Alignment::Justify:
            f.setAlignment(Qt::AlignJustify);
            break;
    }
    // Indents and spacing go in as stored; in this format only the tab stops below follow the
    // zoom.
    f.setLeftMargin(p.leftIndent);
    f.setRightMargin(p.rightIndent);
    f.setTextIndent(p.firstIndent);
    f.setTopMargin(p.spaceBefore);
    f.setBottomMargin(p.spaceAfter);
    switch (p.lineSpacingType) {
        case LineSpacingType::Percent:
            // 150 gives lines one and a half times their natural height. 100 is what Qt does
            // anyway, and values under 50, zero included, are ignored and leave the natural
            // height.
            if (p.lineSpacing >= 50 && p.lineSpacing != 100)
                f.setLineHeight(p.lineSpacing, QTextBlockFormat::ProportionalHeight);
            break;
        case LineSpacingType::SpaceBetween:
            // This value is added to the natural line height, whereas the two cases below set a
            // least and a fixed height.
            f.setLineHeight(p.lineSpacing, QTextBlockFormat::LineDistanceHeight);
            break;
        case LineSpacingType::AtLeast:
            f.setLineHeight(p.lineSpacing, QTextBlockFormat::MinimumHeight);
            break;
        case LineSpacingType::Exact:
            f.setLineHeight(p.lineSpacing, QTextBlockFormat::FixedHeight);
            break;
    }
    if (isColorSet(p.backColor)) f.setBackground(qColor(p.backColor, 0xFFFFFF));
    // A stop at 96 under a zoom of 150 goes to 96 * 150 / 100 = 144.
    QList<QTextOption::Tab> tabs;
    // Stops move with the zoomed text: left where they were, a grown text runs past them
    // and a right stop then has no room left, which swallows the gap.
    for (const auto& t : p.tabs)
        tabs.append(QTextOption::Tab(t.position * options_.zoomPercent / 100.0, tabType(t.align)));
    // Without stops the property stays unset, so Qt's default tab distance holds.
    if (!tabs.isEmpty()) f.setTabPositions(tabs);
    return f;
}

void DocumentBuilder::build() {
    const Document& doc = page_.document;
    QTextFrameFormat root = doc_.rootFrame()->frameFormat();
    // The document's layout is taken whole when there is one, so a margin of 0 in it stays 0; the
    // options count only when it brings none.
    Layout layout = doc.layout.value_or(Layout{options_.leftMargin, options_.rightMargin,
                                               options_.topMargin, options_.bottomMargin, 0, 0, 0});
    root.setLeftMargin(layout.leftMargin);
    root.setRightMargin(layout.rightMargin);
    root.setTopMargin(layout.topMargin);
    root.setBottomMargin(layout.bottomMargin);
    if (doc.background) {
        if (isColorSet(doc.background->color))
            root.setBackground(qColor(doc.background->color, 0xFFFFFF));
        // The picture wins over the colour set just before, but only if it decodes and the style
        // is not Color. Otherwise the colour remains.
        QImage picture = decodeItemPicture(doc.background->className, doc.background->picture);
        if (!picture.isNull() && doc.background->style != BackgroundStyle::Color)
            root.setBackground(QBrush(picture));
    }
    // frameFormat() returned a copy, so nothing changed above takes effect until it is set back
    // here.
    doc_.rootFrame()->setFrameFormat(root);
    // A picture makes a texture brush, not a solid one, so text on a picture background is still
    // given white as its page colour.
    if (root.background().style() == Qt::SolidPattern) pageColor_ = root.background().color();
    QTextCursor cursor(&doc_);
    // One edit block: the document settles its cursors and change notices once, not
    // after every run.
    cursor.beginEditBlock();
    // A new document holds one empty block, which the first paragraph takes over.
    fill(cursor, doc, true);
    // Goes in before the notes, so that the end checkpoint marks the end of the text and not the
    // end of the footnotes.
    if (doc.endCheckpoint) anchor(cursor, *doc.endCheckpoint);
    notes(cursor);
    cursor.endEditBlock();
}

// `fresh`: the cursor stands in an empty block that the first paragraph takes over.
// Blocks have no borders in Qt: consecutive paragraphs of one bordered style share a
// frame that draws the border, its padding and the paragraph background.
QTextFrame* DocumentBuilder::borderFrame(QTextCursor& cursor, int paraNo) {
    // Fetched from the sheet directly, because the border is not part of the block formats that
    // blockFormat() caches.
    const ParaStyle& p = page_.styles.paraStyle(paraNo);
    QTextFrameFormat f;
    const bool doubled = p.border.style == ParaBorderStyle::Double;
    // A double border needs room for two lines and the gap between them, so a width of 2 becomes
    // 6. A bordered style of width 0 still gets a line of 1.
    f.setBorder(p.border.style == ParaBorderStyle::None
                    ? 0
                    : std::max(p.border.width, 1) * (doubled ? 3 : 1));
    f.setBorderStyle(doubled ? QTextFrameFormat::BorderStyle_Double
                             : QTextFrameFormat::BorderStyle_Solid);
    f.setBorderBrush(qColor(p.border.color, 0x000000));
    // A Qt frame has one padding for its four sides, so the largest offset is used: offsets of 2,
    // 5, 3 and 5 give 5.
    f.setPadding(*std::max_element(p.border.offsets.begin(), p.border.offsets.end()));
    // The frame carries the indents, and fill() sets them to zero on the blocks inside, or they
    // would count twice.
    f.setLeftMargin(p.leftIndent);
    f.setRightMargin(p.rightIndent);
    if (isColorSet(p.backColor)) f.setBackground(qColor(p.backColor, 0xFFFFFF));
    // insertFrame moves the cursor to the frame's first, empty block, which is why fill() sets
    // `fresh` after this call.
    return cursor.insertFrame(f);
}

// Used for the page, for each table cell and for each note text. `fresh` is kept up to date
// through the loop: it says whether the next paragraph takes over the current block or has to
// insert one.
void DocumentBuilder::fill(QTextCursor& cursor, const Document& document, bool fresh) {
    QTextFrame* frame = nullptr;
    // Paragraph style that opened the current frame; it has meaning only while `frame` is set.
    int framePara = -1;
    auto leaveFrame = [&] {
        if (!frame) return;
        // One past the frame's last position is the block Qt keeps behind every frame. It is
        // empty, so the next paragraph can use it.
        cursor.setPosition(frame->lastPosition() + 1);
        frame = nullptr;
        fresh = true;
    };
    for (size_t i = 0; i < document.items.size(); ++i) {
        const Item& it = document.items[i];
        if (it.startsParagraph) {
            // Frames are joined by style number: two styles that look alike still get a frame
            // each, while paragraphs of one number in a row share one.
            if (frame && it.paraNo != framePara) leaveFrame();
            if (!frame && page_.styles.paraStyle(it.paraNo).border.style != ParaBorderStyle::None) {
                frame = borderFrame(cursor, it.paraNo);
                framePara = it.paraNo;
                fresh = true;
            }
            // A copy, so the changes below stay with this paragraph.
            QTextBlockFormat block = blockFormat(it.paraNo);
            if (frame) {
                // The frame stands for the indents and the background.
                block.setLeftMargin(0);
                block.setRightMargin(0);
                block.clearBackground();
            }
            // The red rule needs a block to itself. An empty block at hand is used for it,
            // otherwise one is inserted, and the paragraph then starts in a new block after the
            // rule.
            if (it.pageBreakBefore) {
                if (!fresh) cursor.insertBlock();
                rule(cursor, QColor(Qt::red), 1);
                cursor.insertBlock(block, charFormat(0));
                // Set on the paragraph and not on the rule, so when the document is split into
                // pages the rule ends the old page and the text opens the new one.
                block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.setBlockFormat(block);
            } else if (fresh) {
                cursor.setBlockFormat(block);
            } else {
                cursor.insertBlock(block, charFormat(0));
            }
            fresh = false;
        } else if (it.startsLine) {
            // A line separator breaks the line inside the same block, so the paragraph keeps its
            // format and gets no paragraph spacing here.
            cursor.insertText(QString(QChar::LineSeparator));
        }
        fresh = false;
        // Before the item, so a jump to the checkpoint lands in front of it.
        if (it.checkpoint) anchor(cursor, *it.checkpoint);
        item(cursor, it, static_cast<int>(i));
        if (it.kind() == ItemKind::Table) fresh = true;  // the cursor waits in the block after it
    }
    // Content may end inside a frame; stepping out keeps what the caller adds next, such as the
    // end checkpoint or the notes, outside the border.
    leaveFrame();
}

// Qt keeps anchor names in character formats, so a name needs a character to sit on. U+200B is a
// zero-width space and takes no room in the line.
void DocumentBuilder::anchor(QTextCursor& cursor, const Checkpoint& checkpoint) {
    QTextCharFormat f = cursor.charFormat();
    f.setAnchor(true);
    f.setAnchorNames({qUtf8(checkpoint.name)});
    cursor.insertText(QString(QChar(0x200B)), f);
}

// Turns the cursor's current block into the rule. setBlockFormat replaces the whole format, so
// indents and alignment given to the block before are lost, and callers who need them must go on
// to a new block.
void DocumentBuilder::rule(QTextCursor& cursor, QColor color, int width, double percent) {
    QTextBlockFormat f;
    f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                  QTextLength(QTextLength::PercentageLength, percent));
    f.setBackground(color);
    f.setTopMargin(2);
    f.setBottomMargin(2);
    f.setLineHeight(std::max(width, 1), QTextBlockFormat::MinimumHeight);
    cursor.setBlockFormat(f);
}

void DocumentBuilder::image(QTextCursor& cursor, const QImage& picture, const Item& it,
                            ObjectVAlign vAlign) {
    // The first picture is "rich-text-picture:0", the next ends in 1. A picture that occurs twice
    // is stored twice.
    QString name = QStringLiteral("rich-text-picture:%1").arg(resources_++);
    QImage shown = picture.isNull() ? placeholderImage(32, 32) : picture;
    // The URL must equal the name in the image format below, since Qt finds the picture by it.
    doc_.addResource(QTextDocument::ImageResource, QUrl(name), shown);
    QTextImageFormat f;
    f.setName(name);
    // Each side falls back on its own: a picture of 64 by 48 with only a width of 128 given is
    // shown at 128 by 48.
    int width = extraInt(it, "width"), height = extraInt(it, "height");
    f.setWidth(width > 0 ? width : shown.width());
    f.setHeight(height > 0 ? height : shown.height());
    f.setVerticalAlignment(verticalAlignment(vAlign));
    if (isLink(it, page_.styles)) {
        f.setAnchor(true);
        f.setAnchorHref(qUtf8(linkTarget(it)));
    }
    cursor.insertImage(f);
}

// `index` counts within the document being filled, so a control in a table cell is numbered from
// the start of its cell.
void DocumentBuilder::item(QTextCursor& cursor, const Item& it, int index) {
    switch (it.kind()) {
        case ItemKind::Text: {
            // A copy, so the link set on this run does not reach other runs of the style.
            QTextCharFormat f = charFormat(it.styleNo);
            if (isLink(it, page_.styles)) {
                f.setAnchor(true);
                f.setAnchorHref(qUtf8(linkTarget(it)));
            }
            cursor.insertText(QString::fromStdU16String(it.text().text), f);
            return;
        }
        case ItemKind::Tab:
            cursor.insertText(QStringLiteral("\t"), charFormat(it.styleNo));
            return;
        case ItemKind::Break: {
            const auto& b = std::get<BreakLine>(it.payload);
            return rule(cursor, qColor(b.color, 0x808080), b.width);
        }
        case ItemKind::Picture:
        case ItemKind::HotPicture: {
            const Picture& p = *it.picture();
            // A picture whose body was not saved, or that does not decode, arrives as a null
            // image, and image() puts its 32 by 32 placeholder there.
            return image(cursor, p.bodySaved ? decodeItemPicture(p.className, p.data) : QImage(),
                         it, p.vAlign);
        }
        case ItemKind::Bullet:
        case ItemKind::Hotspot: {
            const ImageListImage& i = *it.image();
            // A null image is replaced here with a placeholder of 16 by 16, before image() would
            // choose its larger one.
            QImage picture =
                options_.imageList ? options_.imageList(i.imageListTag, i.imageIndex) : QImage();
            return image(cursor, picture.isNull() ? placeholderImage(16, 16) : picture, it,
                         ObjectVAlign::Baseline);
        }
        case ItemKind::Control: {
            const Control& c = *it.control();
            QTextCharFormat f;
            // The object type leads Qt's layout to the handler that buildTextDocument registers
            // for it; the properties tell that handler what to draw and how large.
            f.setObjectType(kControlObjectType);
            f.setProperty(kControlClassProperty, qUtf8(c.className));
            f.setProperty(kControlItemProperty, index);
            f.setProperty(kControlModelProperty,
                          QVariant::fromValue(reinterpret_cast<quintptr>(&c)));
            // Each side has its own fallback, so a width of 120 with a height of 0 gives 120 by
            // 20.
            f.setProperty(kControlSizeProperty,
                          QSizeF(c.width > 0 ? c.width : 80, c.height > 0 ? c.height : 20));
            f.setVerticalAlignment(verticalAlignment(c.vAlign));
            // Qt lays out an inline object where this character stands, so exactly one is inserted
            // for each control.
            cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
            return;
        }
        case ItemKind::ListMarker: {
            const auto& m = std::get<ListMarker>(it.payload);
            // Starts from the block's present format, so alignment and spacing survive and only
            // the indents change.
            QTextBlockFormat block = cursor.blockFormat();
            if (m.listNo >= 0 && static_cast<size_t>(m.listNo) < page_.styles.listStyles.size()) {
                const auto& levels = page_.styles.listStyles[m.listNo].levels;
                if (m.level >= 0 && static_cast<size_t>(m.level) < levels.size()) {
                    block.setLeftMargin(levels[m.level].leftIndent);
                    // The text indent is relative to the left margin. With a left indent of 48 and
                    // a marker indent of 24 it is -24: the marker starts at 24, the following
                    // lines at 48.
                    block.setTextIndent(levels[m.level].markerIndent - levels[m.level].leftIndent);
                }
            }
            cursor.setBlockFormat(block);
            // The marker is ordinary text in style 0, set apart from the content by one space. An
            // unknown list or level still shows its marker, with the paragraph's own indents.
            cursor.insertText(QString::fromStdU16String(m.text) + QStringLiteral(" "),
                              charFormat(0));
            return;
        }
        case ItemKind::Table:
            return table(cursor, *it.table());
        case ItemKind::NoteReference:
        case ItemKind::Footnote:
        case ItemKind::Endnote:
            return note(cursor, it);
        case ItemKind::Label:
        case ItemKind::Sequence: {
            const Label& l = *it.label();
            cursor.insertText(qUtf8(l.text), charFormat(l.textStyle));
            return;
        }
    }
}

// A note's mark links to its text; the number in the note's text links back.
void DocumentBuilder::note(QTextCursor& cursor, const Item& it) {
    const Label& l = *it.label();
    QTextCharFormat f = charFormat(l.textStyle);
    if (const Note* n = it.note()) {
        // The note joins its list before the anchors are made, so the list's size is already its
        // ordinal: 1 for the first.
        auto& list = it.kind() == ItemKind::Endnote ? endnotes_ : footnotes_;
        list.push_back(n);
        const NoteAnchors anchors = noteAnchors(it.kind(), list.size());
        f = linked(f, anchors.mark, anchors.text);
    } else if (shownNote_) {
        // Inside a note's text the two names change places, so the number there links back to the
        // mark.
        f = linked(f, shownNote_->text, shownNote_->mark);
    } else {
        // A reference outside of any note's text has nothing to link to and is only raised.
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    }
    cursor.insertText(qUtf8(l.text), f);
}

// The texts of the notes after the document's own, footnotes then endnotes, each kind
// under a short rule.
void DocumentBuilder::notes(QTextCursor& cursor) {
    for (ItemKind kind : {ItemKind::Footnote, ItemKind::Endnote}) {
        // A reference to the live vector, walked by index, because fill() can append to it during
        // the loop. An iterator would not survive that.
        const auto& list = kind == ItemKind::Endnote ? endnotes_ : footnotes_;
        if (list.empty()) continue;
        cursor.insertBlock();
        rule(cursor, QColor(0x80, 0x80, 0x80), 1, kNoteRulePercent);
        // Notes inside notes join the end of the list as they are met.
        for (size_t i = 0; i < list.size(); ++i) {
            cursor.insertBlock(QTextBlockFormat(), charFormat(0));
            // Must give the names note() gave the mark, hence i + 1, and must be in place before
            // fill() reaches the number in the text.
            shownNote_ = noteAnchors(kind, i + 1);
            if (list[i]->document) fill(cursor, *list[i]->document, true);
        }
        shownNote_.reset();
    }
}

void DocumentBuilder::table(QTextCursor& cursor, const Table& t) {
    // An empty table inserts nothing.
    if (t.rowCount <= 0 || t.columnCount <= 0) return;
    QTextTableFormat f;
    f.setBorder(t.borderWidth);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    f.setBorderBrush(qColor(t.borderColor, 0x000000));
    // Spacing is dropped when neither the table nor its cells have a border.
    f.setCellSpacing(t.cellBorderWidth > 0 || t.borderWidth > 0 ? t.cellHSpacing : 0);
    // Both directions share one padding in Qt, so the larger is used, plus the cell border: 2 and
    // 4 with a border of 1 give 5.
    f.setCellPadding(std::max(t.cellHPadding, t.cellVPadding) + t.cellBorderWidth);
    if (isColorSet(t.color)) f.setBackground(qColor(t.color, 0xFFFFFF));
    // A positive width is in pixels and a negative one a percentage, so -50 means half the
    // available width. Zero leaves the width to the layout. The cells' widths follow the same
    // rule.
    if (t.bestWidth > 0) f.setWidth(QTextLength(QTextLength::FixedLength, t.bestWidth));
    if (t.bestWidth < 0) f.setWidth(QTextLength(QTextLength::PercentageLength, -t.bestWidth));
    QList<QTextLength> widths(t.columnCount, QTextLength());
    for (const auto& cell : t.cells) {
        // A cell over several columns says nothing about any one of them. If several cells of a
        // column bring a width, the last one holds.
        if (cell.colSpan != 1 || cell.bestWidth == 0 || cell.column >= t.columnCount) continue;
        widths[cell.column] = cell.bestWidth > 0
                                  ? QTextLength(QTextLength::FixedLength, cell.bestWidth)
                                  : QTextLength(QTextLength::PercentageLength, -cell.bestWidth);
    }
    f.setColumnWidthConstraints(widths);
    QTextTable* table = cursor.insertTable(t.rowCount, t.columnCount, f);
    // Cells are merged while still empty, since merging filled cells would run their contents
    // together.
    for (const auto& cell : t.cells)
        if (cell.colSpan > 1 || cell.rowSpan > 1)
            table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.colSpan);
    for (const auto& cell : t.cells) {
        QTextTableCell qcell = table->cellAt(cell.row, cell.column);
        // Cells that lie outside the table are left out, with their content.
        if (!qcell.isValid()) continue;
        // Starts from the present format, because the merge keeps its spans there and setFormat
        // replaces everything.
        QTextTableCellFormat cf = qcell.format().toTableCellFormat();
        if (isColorSet(cell.color)) cf.setBackground(qColor(cell.color, 0xFFFFFF));
        if (t.cellBorderWidth > 0) {
            cf.setBorder(t.cellBorderWidth);
            cf.setBorderBrush(qColor(
                isColorSet(cell.borderColor) ? cell.borderColor : t.cellBorderColor, 0x000000));
            cf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        }
        CellVAlign vAlign = cell.vAlign;
        // The row's alignment applies, or Top when the list of rows is too short to have one.
        if (vAlign == CellVAlign::OfRow)
            vAlign = cell.row < static_cast<int>(t.rowVAlign.size()) ? t.rowVAlign[cell.row]
                                                                     : CellVAlign::Top;
        cf.setVerticalAlignment(verticalAlignment(vAlign));
        qcell.setFormat(cf);
        // A separate cursor for the cell, so the outer one is not drawn into it. The cell has to
        // carry a document, even an empty one.
        QTextCursor inner = qcell.firstCursorPosition();
        fill(inner, *cell.document, true);
    }
    // Leaves the cursor in the block behind the table, which is what fill() counts on when it sets
    // `fresh` for a table.
    cursor.setPosition(table->lastPosition() + 1);
}

}  // namespace

void drawControlPlaceholder(QPainter& painter, const QRectF& rect, const QString& label) {
    painter.save();
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(QColor(0xF0, 0xF0, 0xF0));
    // One pixel less on each side keeps the outline within the rectangle.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    // The label is 10 pixels high, so boxes under 12 stay blank.
    if (rect.height() >= 12) {
        QFont font = painter.font();
        font.setPixelSize(10);
        painter.setFont(font);
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWrapAnywhere, label);
    }
    painter.restore();
}

// Qt gets the first try and goes by the bytes alone; the class name matters only for data that Qt
// cannot read.
QImage decodeItemPicture(const std::string& className, const std::vector<uint8_t>& data) {
    if (data.empty()) return {};
    QImage image = QImage::fromData(data.data(), static_cast<int>(data.size()));
    if (!image.isNull()) return image;
    auto decoded = decodePictureOfClass(className, data);
    return decoded.ok() ? decoded.value() : QImage();
}

std::unique_ptr<QTextDocument> buildTextDocument(const RichPage& page,
                                                 const BridgeOptions& options) {
    auto doc = std::make_unique<QTextDocument>();
    // Switched off before the build, so the insertions leave no undo history behind.
    doc->setUndoRedoEnabled(false);
    // Has to come before the build, as it writes the root frame's margins, which build() then sets
    // one by one.
    doc->setDocumentMargin(0);
    // Style 0 also serves as the default font, for text inserted without a font of its own.
    const TextStyle& normal = page.styles.textStyle(0);
    QFont font(qUtf8(normal.fontName));
    font.setPointSize(zoomedSize(normal.size, options.zoomPercent));
    doc->setDefaultFont(font);
    DocumentBuilder(page, options, *doc).build();
    // The layout comes after the content: one that exists while the content goes in lays
    // the whole page out at once, before anyone has said how wide it is. Made now, it
    // lays out only what its reader asks for, from the top down.
    doc->documentLayout()->registerHandler(kControlObjectType, new ControlPlaceholder(doc.get()));
    // The handler is a child of the document and is deleted with it.
    return doc;
}

QImage renderPage(const RichPage& page, int width, const BridgeOptions& options) {
    auto doc = buildTextDocument(page, options);
    // The width comes first, because the height read next depends on where lines wrap.
    doc->setTextWidth(width);
    // Rounded up so that a fraction does not cut the last line: 800.2 gives 801. At least 1, so
    // that the image is not null.
    int height = std::max(1, static_cast<int>(std::ceil(doc->size().height())));
    QImage image(std::max(width, 1), height, QImage::Format_ARGB32);
    QColor background = Qt::white;
    if (page.document.background && isColorSet(page.document.background->color))
        background = qColor(page.document.background->color, 0xFFFFFF);
    // A new QImage has undefined pixels, so it is filled before painting.
    image.fill(background);
    QPainter painter(&image);
    doc->drawContents(&painter);
    return image;
}

}  // namespace qb::rich

#include "rich_text_document.moc"
