// qbtool print [--strict] [PASSWORDS] BOOK NOTEID --pdf OUT.pdf [--pages FROM-TO]
// [--chapter]: prints a rich-text note, or a chapter (the note and every note under it),
// to a PDF file with the reader's printing code.
#include <QPrinter>
#include <iostream>
#include <optional>
#include <regex>

#include "book_access.h"
#include "content_gate.h"
#include "display/note_print_job.h"
#include "notes/rich_text_note.h"
#include "password_options.h"
#include "qt_note_renderer.h"
#include "verb.h"

namespace qbtool {
namespace {

// "FROM-TO" with whole numbers; the job itself says what is wrong with a range that
// holds no page.
std::optional<qb::PageRange> parseRange(const std::string& text) {
    // The whole text must match, so "3-7" gives 3 and 7 while "3-7x" gives nothing. Nine digits at
    // most keep each number within int, so std::stoi cannot throw for being out of range.
    static const std::regex form(R"((\d{1,9})-(\d{1,9}))");
    std::smatch parts;
    if (!std::regex_match(text, parts, form)) return std::nullopt;
    return qb::PageRange{std::stoi(parts[1]), std::stoi(parts[2])};
}

void printSkipped(const qb::PrintReport& report) {
    for (const qb::SkippedNote& skipped : report.skipped)
        std::cerr << "qbtool: note " << skipped.noteId << " \""
                  << QString::fromStdU16String(skipped.name).toStdString()
                  << "\" cannot be read and was not printed: " << skipped.reason.toStdString()
                  << "\n";
}

int run(const Args& args) {
    const std::optional<std::string> pdfPath = args.option("--pdf");
    if (args.positional().size() != 2 || !pdfPath) {
        std::cerr << "qbtool: print needs BOOK, NOTEID and --pdf OUT.pdf\n";
        return kUsage;
    }
    // Without --pages the job gets this default-constructed range.
    qb::PageRange range;
    if (auto pages = args.option("--pages")) {
        auto parsed = parseRange(*pages);
        if (!parsed) {
            std::cerr << "qbtool: --pages must be FROM-TO, two page numbers\n";
            return kUsage;
        }
        range = *parsed;
    }
    int code = kDone;
    auto book = openBook(args, code);
    if (!book) return code;
    Problems problems(book->diagnostics);
    // The book's own printing permission is settled before a note is looked up. This path returns
    // without problems.report, so the diagnostics gathered so far are printed here.
    if (!book->properties.allowPrinting()) {
        problems.print(std::cerr);
        std::cerr << "qbtool: nothing printed: the book does not allow printing\n";
        return kRefused;
    }
    const qb::NoteNode* node = findNoteArgument(*book, args);
    if (!node) return kUsage;
    if (int refused = passGate(*book, node, args, Output::Pictures)) return refused;
    const bool chapter = args.flag("--chapter");
    // The kind matters only for a single note, which is read as rich text below; a chapter may
    // start at a note of another kind, such as a notebook.
    if (!chapter && node->record.Kind != qb::nkRichText) {
        std::cerr << "qbtool: note " << node->record.NoteId
                  << " is not a rich-text note; --chapter prints notes of every kind\n";
        return kUsage;
    }

    ensureQtApplication();
    qb::NotePrintJob job(*book);
    // Declared outside the branch so that the page still exists when job.print runs.
    std::optional<qb::rich::RichPage> page;
    if (chapter) {
        // The gate is asked again for each note the job offers, so passing it for the chapter's
        // top note does not open the notes below. A note whose gate does not answer kDone gets
        // false.
        job.addChapter(*node, [&](const qb::NoteNode& under) {
            return passGate(*book, &under, args, Output::Pictures) == kDone;
        });
    } else {
        qb::notes::NoteRead<qb::rich::RichPage> read =
            qb::notes::readRichTextNote(*book, node->record);
        // The diagnostics are collected before the model is moved out of `read`.
        problems.add(read.all());
        page = std::move(read.model);
        job.addPage(*page);
    }
    QPrinter printer(QPrinter::HighResolution);
    // Setting the format explicitly gives a PDF even when the path does not end in .pdf.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(*pdfPath));
    qb::preparePrinter(printer);
    const qb::PrintReport report = job.print(printer, range);
    problems.add(report.problems);
    printSkipped(report);
    // A refusal means that no page was printed, so the summary is skipped and the diagnostics are
    // printed here instead of by problems.report.
    if (!report.refusal.isEmpty()) {
        problems.print(std::cerr);
        std::cerr << "qbtool: nothing printed: " << report.refusal.toStdString() << "\n";
        return kRefused;
    }
    std::cout << "printed " << report.printedPages << " of " << report.documentPages << " pages to "
              << *pdfPath << "\n";
    // Skipped notes do not stop the printing, but they make kDamaged the code handed to
    // problems.report, so a script can tell that the output is incomplete.
    return problems.report(args, report.skipped.empty() ? kDone : kDamaged);
}

QBTOOL_VERB("print",
            "print [--strict] [PASSWORDS] BOOK NOTEID --pdf OUT.pdf [--pages FROM-TO] "
            "[--chapter]",
            bookOptions({"--pdf", "--pages"}), run);

}  // namespace
}  // namespace qbtool
