// Every path a note reaches a person by (the window, printing a chapter, and qbtool's
// render, print and convert) reads it with its kind's reader, so a damaged, empty or
// oddly encoded note is reported alike on each: not at all, as a problem stepped over,
// or as a note that cannot be read, in the same words.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QTemporaryDir>

#include "command_run.h"
#include "core/format_codes.h"
#include "display/note_print_job.h"
#include "reader/navigator_view.h"
#include "reader_fixtures.h"

namespace qb::test {
namespace {

enum class Outcome { Sound, Problem, Unreadable };

struct Case {
    const char* name;
    int32_t kind;
    int32_t imageFormat;
    std::vector<uint8_t> content;
    Outcome outcome;
    std::string words;  // part of the problem's or the failure's message
};

const std::vector<uint8_t> kGarbage{0xFF, 0x00, 0x13, 0x37, 0xFE, 0x01, 0x80, 0x7F, 0x00, 0x42};
constexpr int32_t kUnknownKind = 9;
constexpr int32_t kUnknownPictureFormat = 104;

std::vector<Case> cases() {
    const std::vector<uint8_t> png = filledPicture(4, Qt::red, "PNG");
    const std::vector<uint8_t> bmp = filledPicture(4, Qt::red, "BMP");
    return {
        {"damaged page", nkRichText, 0, kGarbage, Outcome::Unreadable, ""},
        {"empty page", nkRichText, 0, {}, Outcome::Sound, ""},
        {"damaged drawing", nkDrawing, 0, kGarbage, Outcome::Unreadable,
         "neither a binary nor a text component stream"},
        {"empty drawing", nkDrawing, 0, {}, Outcome::Sound, ""},
        {"damaged image", nkImage, 0, kGarbage, Outcome::Unreadable, ""},
        {"image holding a BMP", nkImage, 0, bmp, Outcome::Unreadable, ""},
        {"empty image", nkImage, 0, {}, Outcome::Sound, ""},
        {"damaged doodle", nkDoodle, kPictureJpeg, kGarbage, Outcome::Unreadable, ""},
        {"doodle of an unknown format", nkDoodle, kUnknownPictureFormat, png, Outcome::Sound, ""},
        {"notebook with a damaged background", nkNotebook, 0, kGarbage, Outcome::Problem,
         "The overview background cannot be shown"},
        {"empty notebook", nkNotebook, 0, {}, Outcome::Sound, ""},
        {"note of an unknown kind", kUnknownKind, 0, kGarbage, Outcome::Sound, ""},
    };
}

std::string qbtool(const std::string& arguments) {
    return std::string("QT_QPA_PLATFORM=offscreen ") + QBTOOL_PATH + " " + arguments;
}

std::string quoted(const QString& path) {
    return "'" + path.toStdString() + "'";
}

bool says(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The warning line qbtool prints for `d`.
std::string warningLine(const Diagnostic& d) {
    const std::string at = d.offset >= 0 ? ", at byte " + std::to_string(d.offset) : "";
    return "qbtool: warning: " + d.message + " (note " + std::to_string(d.noteId) + at + ")\n";
}

bool warnsOfNote(const std::string& text, int32_t id) {
    const std::string note = "(note " + std::to_string(id);
    return says(text, note + ")") || says(text, note + ",");
}

// The book of every case, one top-level note each (note i + 1 is case i), its path and
// what the converter said about it.
struct KindsBook {
    BookFixture f;
    QString path;
    ToolRun converted;

    explicit KindsBook(const std::vector<Case>& all) {
        f.allowEverything();
        for (const Case& c : all) {
            NoteNode* n = f.add(nullptr, c.kind, QString(c.name).toStdU16String());
            n->record.ImageFormat = c.imageFormat;
            n->record.ContentStream = c.content;
        }
        path = f.write();
        converted = runCommand(
            qbtool("convert --to html " + quoted(path) + " " + quoted(out_.filePath("site"))));
    }

    QString outPath(const QString& name) const { return out_.filePath(name); }

private:
    QTemporaryDir out_;
};

// What the window's notice bar lists for the note, after it was shown.
Diagnostics shownProblems(TMainReaderForm& form, NoteNode* node) {
    form.vst()->focusNode(node);
    return form.document()->pageProblems();
}

PrintReport printChapter(const Book& book, const NoteNode& node, const QString& pdf) {
    NotePrintJob job(book);
    job.addChapter(node);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    preparePrinter(printer);
    return job.print(printer, {});
}

TEST(NoteKinds, EveryPathReportsANotesDamageAlike) {
    const std::vector<Case> all = cases();
    KindsBook kinds(all);
    DialogScript dialogs;
    TMainReaderForm form({kinds.path});
    form.show();
    const Book& book = *form.document()->book();

    for (size_t i = 0; i < all.size(); ++i) {
        const Case& c = all[i];
        SCOPED_TRACE(c.name);
        const int32_t id = static_cast<int32_t>(i + 1);
        NoteNode* node = book.notes.FindNoteById(id);
        ASSERT_NE(node, nullptr);
        const std::string note = std::to_string(id);

        // The window: the notice bar lists the damage, the failure first.
        const size_t boxes = dialogs.messages.size();
        const Diagnostics shown = shownProblems(form, node);
        if (c.outcome == Outcome::Sound) {
            EXPECT_TRUE(shown.empty()) << shown.front().message;
        } else {
            ASSERT_FALSE(shown.empty());
            EXPECT_TRUE(says(shown.front().message, c.words)) << shown.front().message;
        }
        const std::string message = shown.empty() ? std::string() : shown.front().message;
        const bool picture = c.kind == nkImage || c.kind == nkDoodle;
        EXPECT_EQ(dialogs.messages.size(), boxes + (picture && c.outcome == Outcome::Unreadable))
            << "a picture that cannot be shown also says so in a message box";

        // Printing a chapter: a note that cannot be read is left out for that reason.
        const PrintReport printed =
            printChapter(book, *node, kinds.outPath(QString("note-%1.pdf").arg(id)));
        if (c.outcome == Outcome::Unreadable) {
            ASSERT_EQ(printed.skipped.size(), 1u);
            EXPECT_EQ(printed.skipped[0].reason.toStdString(), message);
        } else {
            EXPECT_TRUE(printed.skipped.empty()) << printed.skipped[0].reason.toStdString();
            ASSERT_EQ(printed.problems.size(), shown.size());
            if (!shown.empty()) {
                EXPECT_EQ(printed.problems[0].message, message);
            }
        }

        // qbtool print and render say the same on standard error; --strict makes damage
        // the exit code.
        const ToolRun print =
            runCommand(qbtool("print --chapter " + quoted(kinds.path) + " " + note + " --pdf " +
                              quoted(kinds.outPath(QString("tool-%1.pdf").arg(id)))));
        const ToolRun render =
            runCommand(qbtool("render --strict " + quoted(kinds.path) + " " + note + " " +
                              quoted(kinds.outPath(QString("note-%1.png").arg(id)))));
        const std::string leftOut = "qbtool: note " + note + " (" + c.name + ") left out: ";
        switch (c.outcome) {
            case Outcome::Sound:
                EXPECT_FALSE(warnsOfNote(print.err, id) || says(print.err, "cannot be read"))
                    << print.err;
                EXPECT_FALSE(warnsOfNote(render.err, id)) << render.err;
                EXPECT_FALSE(says(kinds.converted.err, leftOut)) << kinds.converted.err;
                EXPECT_FALSE(warnsOfNote(kinds.converted.err, id)) << kinds.converted.err;
                break;
            case Outcome::Problem:
                EXPECT_TRUE(says(print.err, warningLine(shown.front()))) << print.err;
                EXPECT_TRUE(says(render.err, warningLine(shown.front()))) << render.err;
                EXPECT_EQ(render.exitCode, 3);
                EXPECT_TRUE(says(kinds.converted.err, warningLine(shown.front())))
                    << kinds.converted.err;
                break;
            case Outcome::Unreadable:
                EXPECT_TRUE(says(print.err, "cannot be read and was not printed: " + message))
                    << print.err;
                EXPECT_TRUE(says(render.err, warningLine(shown.front()))) << render.err;
                EXPECT_EQ(render.exitCode, 3);
                EXPECT_TRUE(says(kinds.converted.err, leftOut + shown.front().describe()))
                    << kinds.converted.err;
                break;
        }
    }
}

}  // namespace
}  // namespace qb::test
