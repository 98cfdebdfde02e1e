#pragma once

#include <QSizeF>
#include <QString>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/book.h"
#include "core/diagnostic.h"
#include "richtext/rich_page.h"

class QPrinter;
class QTextDocument;

namespace qb::rich {
struct BridgeOptions;
}

// Printing notes: the page on screen, or a chapter (a note and every note under it, in
// tree order, each on a new page under its name). Notes are laid out one at a time at
// screen resolution on the printer's page less its margins, and painted page by page, so
// memory does not grow with the number of notes. The window and `qbtool print` share it.
namespace qb {

// The job title every print carries.
inline constexpr const char* kPrintJobTitle = "eBook printing";
// Margins on each side of the paper, in millimetres.
inline constexpr double kPrintMarginMm = 20;

// Gives `printer` the job title and the margins.
void preparePrinter(QPrinter& printer);

// Pages to print, numbered from 1 across the whole job; the default is every page.
struct PageRange {
    int from = 1;
    int to = std::numeric_limits<int>::max();
};
// The range a print dialog left in `printer`.
PageRange pageRangeOf(const QPrinter& printer);
// Why `range` can hold no page whatever the document (zero, negative or reversed), or
// nothing when it may.
std::optional<QString> rangeProblem(const PageRange& range);

// A note of a chapter that was not printed, and why.
struct SkippedNote {
    int32_t noteId = 0;
    std::u16string name;
    QString reason;
};

struct PrintReport {
    // Pages the notes fill up to the last page printed; every page when the range
    // reaches the end or nothing was printed.
    int documentPages = 0;
    int printedPages = 0;  // pages sent to the printer, copies included
    std::vector<SkippedNote> skipped;
    // What the readers tolerated in the notes printed, naming each note.
    Diagnostics problems;
    // Set when nothing was printed: the sentence that says why.
    QString refusal;
};

class NotePrintJob {
public:
    // Notes are read from `book`, which must outlive the job; text sizes follow
    // `zoomPercent`, as on screen.
    explicit NotePrintJob(const Book& book, int zoomPercent = 100);
    ~NotePrintJob();

    // The rich-text page as read, printed as it is shown, without a heading. The page
    // must outlive the job.
    void addPage(const rich::RichPage& page);
    // `top` and every note under it, in tree order, each starting a new page under its
    // name as a heading; notes `include` refuses (when given) are left out. The tree must
    // outlive the job.
    void addChapter(const NoteNode& top, const std::function<bool(const NoteNode&)>& include = {});

    // The pages the job fills on `printer`'s page; notes that cannot be read count none.
    int countPages(const QPrinter& printer) const;

    // Prints `range` on `printer` (copies and collation as the printer says; a printer
    // that cannot make copies itself gets each page or the whole range again). Nothing
    // reaches the printer, and the report says why, when the range is bad or lies past
    // the end, or when no note could be read. A note that cannot be read is skipped and
    // named in the report; the notes around it print.
    PrintReport print(QPrinter& printer, const PageRange& range) const;

private:
    struct Entry;
    struct LaidOut;
    LaidOut layOut(const Entry& entry, QSizeF page) const;
    LaidOut layOutNote(const NoteNode& node, QSizeF page, const rich::BridgeOptions& options) const;

    const Book& book_;
    int zoomPercent_;
    std::vector<Entry> entries_;
};

}  // namespace qb
