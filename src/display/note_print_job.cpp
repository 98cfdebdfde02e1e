/*
 * Collects pages and notes as entries, lays each out as a QTextDocument cut into pages, and counts
 * or paints those pages. Both countPages and print go through layOut, one entry at a time, so
 * their page numbers agree for the same printer settings. The entries hold bare pointers to pages
 * and nodes, and the content is read only at layout time. A note that cannot be read becomes a
 * failure in its LaidOut and does not stop the job. preparePrinter has to run first, because the
 * margins decide the page size.
 */
#include "display/note_print_job.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <algorithm>
#include <cmath>

#include "core/error.h"
#include "drawing/block_document.h"
#include "drawing/painter/block_painter.h"
#include "pictures/picture_decoder.h"
#include "richtext/note_content.h"
#include "richtext/qt/rich_text_document.h"

namespace qb {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kHeadingPointSize = 16;
const QString kNotePictureName = QStringLiteral("qb-print-picture");

// Pixel sizes in the page (pictures, indents, table widths) mean screen pixels, so the
// page is laid out at the screen's resolution and scaled onto the printer.
double layoutDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 dots per inch is assumed, so the layout still has a size.
    return screen ? screen->logicalDotsPerInchY() : 96;
}

// The printable area less the margins, in layout pixels.
QSizeF layoutPageSize(const QPrinter& printer) {
    // A4 paper is about 595 by 842 points; less 20 mm on each side that leaves about 482 by 729,
    // which at 96 dpi becomes about 642 by 971 layout pixels.
    const QRectF points = printer.pageLayout().paintRect(QPageLayout::Point);
    return points.size() * (layoutDpi() / kPointsPerInch);
}

// Puts the name in a new first block. The content's first block is split off with its own format
// before the heading format is set, so the heading's margin and bold type do not spread to the
// text below.
void insertHeading(QTextDocument& doc, const std::u16string& name) {
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::Start);
    const QTextBlockFormat body = cursor.blockFormat();
    cursor.insertBlock(body);
    cursor.movePosition(QTextCursor::Start);
    QTextBlockFormat heading;
    heading.setBottomMargin(kHeadingPointSize);
    cursor.setBlockFormat(heading);
    QTextCharFormat text;
    text.setFontPointSize(kHeadingPointSize);
    text.setFontWeight(QFont::Bold);
    cursor.setBlockCharFormat(text);
    cursor.insertText(QString::fromStdU16String(name), text);
}

// A picture at its own size, made smaller to fit the page when it is larger.
void insertPicture(QTextDocument& doc, const QImage& picture, QSizeF page) {
    doc.addResource(QTextDocument::ImageResource, QUrl(kNotePictureName), picture);
    // The factor 1.0 keeps small pictures from being enlarged, and a tenth of the height stays
    // free for the heading. On a page of 642 by 971, a picture of 1284 by 400 gets min(1, 0.5,
    // 2.18) = 0.5 and prints as 642 by 200. The picture must not be null, since its sides are
    // divisors.
    const double scale =
        std::min({1.0, page.width() / picture.width(), page.height() * 0.9 / picture.height()});
    QTextImageFormat image;
    image.setName(kNotePictureName);
    image.setWidth(picture.width() * scale);
    image.setHeight(picture.height() * scale);
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertImage(image);
}

// Turns a reader's message into an Error, so that layOut's one catch handles it like a failed
// decode.
Error unreadable(std::string detail) {
    return Error(ErrorCode::Inconsistent, 0, std::move(detail));
}

}  // namespace

// An entry is the page on screen (page set, no heading) or a note of a chapter.
struct NotePrintJob::Entry {
    const rich::RichPage* page = nullptr;
    const NoteNode* node = nullptr;
};

// One note laid out in pages, or why it could not be.
struct NotePrintJob::LaidOut {
    // Null exactly when `failure` is set; callers test this pointer to tell the two cases apart.
    std::unique_ptr<QTextDocument> doc;
    Diagnostics problems;
    std::optional<Error> failure;
};

void preparePrinter(QPrinter& printer) {
    printer.setDocName(kPrintJobTitle);
    printer.setPageMargins(
        QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
        QPageLayout::Millimeter);
}

PageRange pageRangeOf(const QPrinter& printer) {
    // The dialog's page numbers count only when a page range was chosen; any other choice prints
    // everything.
    if (printer.printRange() != QPrinter::PageRange) return {};
    return {printer.fromPage(), printer.toPage()};
}

std::optional<QString> rangeProblem(const PageRange& range) {
    if (range.from < 1 || range.to < 1)
        return QStringLiteral("Pages are numbered from 1: the range %1-%2 holds no page.")
            .arg(range.from)
            .arg(range.to);
    if (range.from > range.to)
        return QStringLiteral("The range %1-%2 is reversed: its first page comes after its last.")
            .arg(range.from)
            .arg(range.to);
    return std::nullopt;
}

NotePrintJob::NotePrintJob(int zoomPercent) : zoomPercent_(zoomPercent) {}
// Defined here because destroying entries_ needs the complete Entry type.
NotePrintJob::~NotePrintJob() = default;

void NotePrintJob::addPage(const rich::RichPage& page) {
    entries_.push_back({&page, nullptr});
}

// A note that `include` refuses does not take its subtree with it: the notes under it are still
// offered one by one.
void NotePrintJob::addChapter(const NoteNode& top,
                              const std::function<bool(const NoteNode&)>& include) {
    // The notes under `top` follow it in tree order up to the first one at its depth
    // or above.
    for (const NoteNode* n = &top; n && (n == &top || n->depth() > top.depth()); n = n->next())
        if (!include || include(*n)) entries_.push_back({nullptr, n});
}

NotePrintJob::LaidOut NotePrintJob::layOut(const Entry& entry, QSizeF page) const {
    LaidOut out;
    rich::BridgeOptions options;
    options.zoomPercent = zoomPercent_;
    // The page size passed in already leaves out the paper's margins, so the document must add
    // none.
    options.leftMargin = options.rightMargin = options.topMargin = options.bottomMargin = 0;
    try {
        if (entry.page) {
            out.doc = rich::buildTextDocument(*entry.page, options);
        } else {
            const TNoteRecord& note = entry.node->record;
            switch (note.Kind) {
                case nkRichText: {
                    const rich::RichPage read =
                        rich::loadPage(note.ContentFormat, note.ContentStream.load());
                    out.problems = read.diagnostics;
                    // Nothing read together with a diagnostic means the note is unreadable;
                    // nothing read without one is an empty note, which still prints its heading.
                    if (read.document.items.empty() && !read.diagnostics.empty())
                        throw unreadable(read.diagnostics.front().message);
                    out.doc = rich::buildTextDocument(read, options);
                    break;
                }
                case nkDoodle:
                case nkImage: {
                    const int format = note.Kind == nkDoodle ? note.ImageFormat : kPicturePng;
                    auto decoded = DecodePicture(format, note.ContentStream.load());
                    if (!decoded) throw decoded.error();
                    out.doc = std::make_unique<QTextDocument>();
                    // An empty picture is no failure: the note prints as its heading alone.
                    if (decoded.value() && !decoded.value()->isNull())
                        insertPicture(*out.doc, *decoded.value(), page);
                    break;
                }
                case nkDrawing: {
                    drawing::BlockDocument drawing;
                    drawing.ReadWithFallbacks(note.ContentStream.load(), 0);
                    out.problems = drawing.diagnostics;
                    if (drawing.root().children().empty() && !drawing.diagnostics.empty())
                        throw unreadable(drawing.diagnostics.front().message);
                    out.doc = std::make_unique<QTextDocument>();
                    if (!drawing.root().children().empty()) {
                        const QImage picture = drawing::renderDocument(drawing, 1);
                        // Must be caught before insertPicture, which divides by the picture's
                        // sides.
                        if (picture.isNull()) throw unreadable("the drawing is too large to print");
                        insertPicture(*out.doc, picture, page);
                    }
                    break;
                }
                default:
                    out.doc = std::make_unique<QTextDocument>();
                    break;
            }
            // The heading goes in after the content, since it is placed in front of whatever the
            // document's first block is. A page from the screen does not come this way and gets
            // none.
            insertHeading(*out.doc, note.Name);
            for (Diagnostic& d : out.problems) d.noteId = note.NoteId;
        }
    } catch (const Error& e) {
        // Drops a half-built document, so that callers see a null `doc` and skip the entry.
        out.doc.reset();
        out.failure = e;
        return out;
    }
    // Qt gives a document a small margin of its own, which would narrow the text. Setting the page
    // size is what cuts the document into pages for pageCount().
    out.doc->setDocumentMargin(0);
    out.doc->setPageSize(page);
    return out;
}

// Lays out every entry in full and drops each document before the next, so a count costs as much
// time as the layout for printing.
int NotePrintJob::countPages(const QPrinter& printer) const {
    const QSizeF page = layoutPageSize(printer);
    int pages = 0;
    for (const Entry& entry : entries_)
        if (LaidOut laid = layOut(entry, page); laid.doc) pages += laid.doc->pageCount();
    return pages;
}

PrintReport NotePrintJob::print(QPrinter& printer, const PageRange& range) const {
    PrintReport report;
    if (auto problem = rangeProblem(range)) {
        report.refusal = *problem;
        return report;
    }
    const QSizeF page = layoutPageSize(printer);
    // Takes layout pixels to printer dots: a 1200 dpi printer with a 96 dpi layout gives 12.5.
    const double scale = printer.resolution() / layoutDpi();
    // Copies are made here only when the printer cannot make them. Three copies of two pages come
    // out as 1 2 1 2 1 2 when collated (jobCopies 3) and as 1 1 1 2 2 2 when not (pageCopies 3).
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const int jobCopies = printer.collateCopies() ? copies : 1;
    const int pageCopies = printer.collateCopies() ? 1 : copies;
    auto inRange = [&](int pageNo) { return pageNo >= range.from && pageNo <= range.to; };

    // The painter starts with the first page in range, so that a job with nothing to
    // print leaves no empty document behind.
    QPainter painter;
    auto paintPage = [&](QTextDocument& doc, int index) {
        if (!painter.isActive()) {
            if (!painter.begin(&printer)) return false;
        } else if (!printer.newPage()) {
            return false;
        }
        // Saved and restored around each page, or the scale and shift would add up from page to
        // page.
        painter.save();
        painter.scale(scale, scale);
        // The document is one tall strip: with a height of 971, index 2 starts at 1942 and is
        // shifted up by that much, and the clip keeps neighbouring pages out.
        const QRectF shown(0, index * page.height(), page.width(), page.height());
        painter.translate(0, -shown.top());
        painter.setClipRect(shown);
        doc.drawContents(&painter, shown);
        painter.restore();
        ++report.printedPages;
        return true;
    };

    for (int copy = 0; copy < jobCopies; ++copy) {
        int pageNo = 0;
        for (const Entry& entry : entries_) {
            // Later notes are not even laid out once the range is done, so the report covers only
            // the notes reached.
            if (pageNo >= range.to) break;
            LaidOut laid = layOut(entry, page);
            if (!laid.doc) {
                // Reported in the first copy only, or each collated copy would name the note
                // again.
                if (copy == 0 && entry.node)
                    report.skipped.push_back({entry.node->record.NoteId, entry.node->record.Name,
                                              QString::fromStdString(laid.failure->detail())});
                continue;
            }
            if (copy == 0)
                report.problems.insert(report.problems.end(), laid.problems.begin(),
                                       laid.problems.end());
            const int pages = laid.doc->pageCount();
            for (int i = 0; i < pages; ++i) {
                // Pages outside the range are counted too, since numbers run across the whole job.
                // With notes of 3 and 2 pages, the range 4-4 prints the first page of the second
                // note.
                ++pageNo;
                if (!inRange(pageNo)) continue;
                for (int c = 0; c < pageCopies; ++c)
                    if (!paintPage(*laid.doc, i)) {
                        report.refusal = QStringLiteral("The printer cannot be started.");
                        return report;
                    }
            }
        }
        if (copy == 0) report.documentPages = pageNo;
    }
    // An active painter means at least one page was started. Otherwise documentPages tells an
    // empty job from a range past the end, such as 5-7 in a job of 3 pages.
    if (painter.isActive()) {
        painter.end();
    } else if (report.documentPages == 0) {
        report.refusal = QStringLiteral("There is nothing to print.");
    } else {
        report.refusal = QStringLiteral("The range %1-%2 lies past the end: there are %3 pages.")
                             .arg(range.from)
                             .arg(range.to)
                             .arg(report.documentPages);
    }
    return report;
}

}  // namespace qb
