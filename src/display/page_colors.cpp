#include "display/page_colors.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "controls/window_palette.h"

namespace qb {
namespace {

using ColorMap = std::function<QColor(const QColor&)>;

// Where a format keeps the book's own value of property `id` while it shows another.
int keptProperty(int id) {
    return QTextFormat::UserProperty + 0x10000 + id;
}

const int kBorderBrushes[] = {
    QTextFormat::FrameBorderBrush,           QTextFormat::TableCellTopBorderBrush,
    QTextFormat::TableCellBottomBorderBrush, QTextFormat::TableCellLeftBorderBrush,
    QTextFormat::TableCellRightBorderBrush,
};

// The book's brush of property `id`: the kept one while the format shows another.
// NoBrush when the book sets none.
QBrush bookBrush(const QTextFormat& f, int id) {
    const int kept = keptProperty(id);
    return f.hasProperty(kept) ? f.brushProperty(kept) : f.brushProperty(id);
}

// Shows property `id` as the book has it (`map` empty) or mapped; a book brush that is
// not a plain colour (a background picture) stays as it is. `unset` is the colour an
// unset property shows, mapped too when valid (text the book leaves black).
void showBrush(QTextFormat& f, int id, const ColorMap& map, const QColor& unset = {}) {
    const int kept = keptProperty(id);
    const QBrush book = bookBrush(f, id);
    if (!map) {
        if (!f.hasProperty(kept)) return;
        if (book.style() == Qt::NoBrush)
            f.clearProperty(id);
        else
            f.setProperty(id, book);
        f.clearProperty(kept);
        return;
    }
    QBrush shown = book;
    if (book.style() == Qt::NoBrush && unset.isValid()) shown = QBrush(unset);
    if (shown.style() != Qt::SolidPattern) return;
    shown.setColor(map(shown.color()));
    if (!f.hasProperty(kept)) f.setProperty(kept, book);
    f.setProperty(id, shown);
}

ColorMap backgroundMap(ReadingColors colors) {
    if (!colors.dark) return {};
    return [](const QColor& c) { return darkBackgroundColor(c); };
}

// The book's solid colour of property `id`, else `otherwise`.
QColor bookColor(const QTextFormat& f, int id, const QColor& otherwise) {
    const QBrush b = bookBrush(f, id);
    return b.style() == Qt::SolidPattern ? b.color() : otherwise;
}

// The book's colour of the cell of `table` at `position`, else `table`, the table's.
QColor cellBackground(const QTextTable& table, int position, const QColor& tableColor) {
    const QTextTableCell cell = table.cellAt(position);
    return cell.isValid() ? bookColor(cell.format(), QTextFormat::BackgroundBrush, tableColor)
                          : tableColor;
}

// The frame, table and cell formats that change, found before anything is changed.
struct FrameChanges {
    std::vector<std::pair<QTextFrame*, QTextFrameFormat>> frames;
    std::vector<std::pair<QTextTableCell, QTextCharFormat>> cells;
    bool empty() const { return frames.empty() && cells.empty(); }
};

template <typename Format>
std::optional<Format> shownBorders(const Format& book, const ColorMap& map) {
    Format shown = book;
    showBrush(shown, QTextFormat::BackgroundBrush, map);
    for (int id : kBorderBrushes) showBrush(shown, id, map);
    if (shown == book) return std::nullopt;
    return shown;
}

void findFrameChanges(QTextFrame& frame, const ColorMap& map, FrameChanges& changes) {
    if (auto shown = shownBorders(frame.frameFormat(), map))
        changes.frames.emplace_back(&frame, *shown);
    if (auto* table = qobject_cast<QTextTable*>(&frame)) {
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
                if (auto shown = shownBorders(cell.format(), map))
                    changes.cells.emplace_back(cell, *shown);
            }
    }
    for (QTextFrame* child : frame.childFrames()) findFrameChanges(*child, map, changes);
}

// A dimmed copy of the picture named `name`, added to the page once.
QString dimmedPictureName(QTextDocument& page, const QString& name) {
    const QString dimmed = QStringLiteral("dimmed:") + name;
    if (page.resource(QTextDocument::ImageResource, QUrl(dimmed)).isNull()) {
        const QImage picture =
            page.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        page.addResource(QTextDocument::ImageResource, QUrl(dimmed), dimmedPicture(picture));
    }
    return dimmed;
}

void showPicture(QTextDocument& page, QTextCharFormat& f, bool dim) {
    if (!f.isImageFormat()) return;
    const int kept = keptProperty(QTextFormat::ImageName);
    if (!dim) {
        if (!f.hasProperty(kept)) return;
        f.setProperty(QTextFormat::ImageName, f.stringProperty(kept));
        f.clearProperty(kept);
        return;
    }
    if (!f.hasProperty(kept)) f.setProperty(kept, f.stringProperty(QTextFormat::ImageName));
    f.setProperty(QTextFormat::ImageName, dimmedPictureName(page, f.stringProperty(kept)));
}

// Recolours one page. A page shares one format among all the runs and paragraphs of a
// style, so each distinct format is mapped once (a run's text colour also depends on
// what it is drawn on, so runs are mapped once per format and background) and a run or
// paragraph whose format does not change is not touched at all. Everything is read
// before anything changes: the book's colours are read from the formats as they were.
class PageRecolouring {
public:
    PageRecolouring(QTextDocument& page, ReadingColors colors)
        : page_(page), colors_(colors), backgrounds_(backgroundMap(colors)) {
        findFrameChanges(*page_.rootFrame(), backgrounds_, frames_);
        findChanges(*page_.rootFrame(), Qt::white);
    }

    void apply() {
        if (frames_.empty() && blocks_.empty() && runs_.empty()) return;
        // A page laid out at a width would be laid out again in full, at once, after its
        // formats change. Without a width its layout waits; given back its width, it
        // is laid out again as lazily as a page just shown, from the top as far as it
        // is shown.
        const QSizeF size = page_.pageSize();
        page_.setPageSize(QSizeF(0, 0));
        QTextCursor cursor(&page_);
        cursor.beginEditBlock();
        for (auto& [frame, f] : frames_.frames) frame->setFrameFormat(f);
        for (auto& [cell, f] : frames_.cells) cell.setFormat(f);
        for (const auto& [position, f] : blocks_) {
            cursor.setPosition(position);
            cursor.setBlockFormat(*f);
        }
        for (const RunChange& run : runs_) {
            cursor.setPosition(run.start);
            cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
            cursor.setCharFormat(*run.format);
        }
        cursor.endEditBlock();
        page_.setPageSize(size);
    }

private:
    struct RunChange {
        int start, length;
        const QTextCharFormat* format;
    };

    // The blocks of `frame` in order; `around` is the book's colour the frame is drawn
    // on. Walked frame by frame, so that a block's frame is known without a search.
    void findChanges(QTextFrame& frame, const QColor& around) {
        const QColor inside = bookColor(frame.frameFormat(), QTextFormat::BackgroundBrush, around);
        const auto* table = qobject_cast<QTextTable*>(&frame);
        for (auto it = frame.begin(); !it.atEnd(); ++it) {
            QTextFrame* child = it.currentFrame();
            QColor under = inside;
            if (table) {
                const int at = child ? child->firstPosition() : it.currentBlock().position();
                under = cellBackground(*table, at, inside);
            }
            if (child)
                findChanges(*child, under);
            else
                findChanges(it.currentBlock(), under);
        }
    }

    void findChanges(const QTextBlock& block, const QColor& frameColor) {
        const BlockStyle& style = blockStyle(block);
        if (style.shown) blocks_.emplace_back(block.position(), &*style.shown);
        const QColor around = style.color.isValid() ? style.color : frameColor;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (const QTextCharFormat* f = runFormat(fragment, around))
                runs_.push_back({fragment.position(), fragment.length(), f});
        }
    }

    // What a block format shows now (empty when it shows it already), and the book's
    // colour of its paragraphs (invalid when they have none).
    struct BlockStyle {
        std::optional<QTextBlockFormat> shown;
        QColor color;
    };

    const BlockStyle& blockStyle(const QTextBlock& block) {
        auto [at, added] = blockStyles_.try_emplace(block.blockFormatIndex());
        if (added) {
            const QTextBlockFormat book = block.blockFormat();
            QTextBlockFormat shown = book;
            showBrush(shown, QTextFormat::BackgroundBrush, backgrounds_);
            if (shown != book) at->second.shown = shown;
            at->second.color = bookColor(book, QTextFormat::BackgroundBrush, QColor());
        }
        return at->second;
    }

    // The format a run shows now on `around`, or null when it shows it already.
    const QTextCharFormat* runFormat(const QTextFragment& fragment, const QColor& around) {
        auto [at, added] = runFormats_.try_emplace({fragment.charFormatIndex(), around.rgba()});
        if (added) {
            const QTextCharFormat book = fragment.charFormat();
            QTextCharFormat shown = book;
            showRunColors(shown, around, colors_);
            showPicture(page_, shown, colors_.dimPictures);
            if (shown != book) at->second = shown;
        }
        return at->second ? &*at->second : nullptr;
    }

    QTextDocument& page_;
    const ReadingColors colors_;
    const ColorMap backgrounds_;
    // Mapped formats by format index (and background); empty when a format stays.
    std::map<int, BlockStyle> blockStyles_;
    std::map<std::pair<int, QRgb>, std::optional<QTextCharFormat>> runFormats_;
    FrameChanges frames_;
    std::vector<std::pair<int, const QTextBlockFormat*>> blocks_;
    std::vector<RunChange> runs_;
};

}  // namespace

void showRunColors(QTextCharFormat& format, const QColor& around, ReadingColors colors) {
    ColorMap text;
    if (colors.dark) {
        const QColor back =
            darkBackgroundColor(bookColor(format, QTextFormat::BackgroundBrush, around));
        text = [back](const QColor& c) { return readableOn(darkReadingColor(c), back); };
    }
    showBrush(format, QTextFormat::ForegroundBrush, text, Qt::black);
    showBrush(format, QTextFormat::BackgroundBrush, backgroundMap(colors));
}

StyleColors styleColors(ReadingColors colors) {
    if (!colors.dark) return {};
    return [colors](QTextCharFormat& format, const QColor& page) {
        showRunColors(format, page, colors);
    };
}

QColor pageBaseColor(ReadingColors colors) {
    return colors.dark ? darkReadingColor(Qt::white) : QColor(Qt::white);
}

void applyPageColors(QTextDocument& page, ReadingColors colors) {
    PageRecolouring(page, colors).apply();
}

}  // namespace qb
