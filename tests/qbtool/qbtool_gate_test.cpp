// Every verb that puts out a note's content passes one gate: a protected note needs the note
// password, and a book that forbids copying gives no text. Passwords can stay out of the
// process list, in a file or on standard input.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "book/password.h"
#include "private_folder.h"
#include "qbtool_books.h"
#include "qbtool_run.h"

namespace qb {
namespace {

using test::runCommand;
using test::runQbtool;
using test::ToolRun;

// Runs the built qbtool against small books written to disk and checks when a note's content comes
// out and when it is withheld. Each test builds its own Books, whose constructor derives an open,
// a copy-forbidding and a password-locked file from one pair of notes, so a differing result comes
// from the book's settings and not its content. The tests then compose command lines from those
// paths and compare exit status, standard output and standard error. The folder member comes first
// because the constructor writes the other paths inside it.
struct Books {
    test::PrivateFolder folder;
    std::string open;       // note 1 open, note 2 protected by "open"; copying allowed
    std::string noCopy;     // the same notes, copying forbidden
    std::string locked;     // the book protected by "Secret", note 2 by "open"
    std::string passwords;  // a file holding "open"
    std::string png;
    std::string pdf;

    Books() {
        EXPECT_TRUE(folder.made());
        Book book = test::permissiveBook();
        open = write("open.qbp", book);
        book.properties.AllowCopy = 0;
        noCopy = write("no-copy.qbp", book);
        // Starts again from a permissive header, as the one above now forbids copying; the locked
        // book must differ from the open one by its password alone.
        book = test::permissiveBook();
        book.storedPassword = ScramblePassword("Secret");
        locked = write("locked.qbp", book);
        passwords = (folder / "note-password").string();
        // The temporary stream closes at the end of the statement, so the line is on disk before a
        // tool run reads it. The newline must not count as part of the password.
        std::ofstream(passwords) << "open\n";
        png = (folder / "out.png").string();
        pdf = (folder / "out.pdf").string();
    }

    // Both notes contain "words", so one search can tell them apart by id, while "hidden" occurs
    // in the protected body alone.
    std::string write(const std::string& name, const Book& header) {
        BookWriter writer(header);
        writer.addNote(test::rtfNote(1, u"Open", "open words"), 0);
        TNoteRecord secret = test::rtfNote(2, u"Secret", "hidden words");
        // The record holds the scrambled form, while the command lines pass the plain "open".
        secret.changeRare().Password = ScramblePassword("open");
        writer.addNote(secret, 0);
        const auto path = folder / name;
        const std::vector<uint8_t> bytes = writer.bookFile();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
};

// A verb that puts out one note: BOOK and NOTEID are added, and its output (standard
// output, or the file it writes) holds the note's text when it shows it.
struct NoteVerb {
    std::string name;
    std::string arguments;  // after BOOK NOTEID
    bool text;              // text put out, so a book that forbids copying refuses it
};

// Without QBTOOL_CAN_RENDER the list is just cat and rich, so the loops over it shrink with the
// build. The text flag splits the verbs into those whose standard output is checked and those that
// write a file.
std::vector<NoteVerb> noteVerbs(const Books& books) {
    std::vector<NoteVerb> verbs = {{"cat", "", true}, {"rich", "", true}};
#ifdef QBTOOL_CAN_RENDER
    verbs.push_back({"export --text", "", true});
    verbs.push_back({"render", books.png, false});
    verbs.push_back({"print", "--pdf " + books.pdf, false});
#else
    (void)books;
#endif
    return verbs;
}

TEST(QbtoolGate, ProtectedNotesNeedTheNotePasswordInEveryVerb) {
    Books books;
    ASSERT_TRUE(books.folder.made());
    struct Case {
        const char* name;
        std::string options;
        int exitCode;
    };
    // Leaving the password out and giving a wrong one must end the same way, with status 4.
    const Case cases[] = {
        {"no note password", "", 4},
        {"a wrong one", "--note-password wrong", 4},
        {"the right one", "--note-password open", 0},
        {"the right one in a file", "--note-password-file " + books.passwords, 0},
    };
    for (const NoteVerb& verb : noteVerbs(books)) {
        for (const Case& c : cases) {
            SCOPED_TRACE(verb.name + ", " + c.name);
            // Options go before BOOK and the verb's own arguments after NOTEID; an empty option
            // leaves extra spaces that the shell drops. With /dev/null as input, an attempt to
            // read a password meets end of file instead of waiting at a terminal.
            const ToolRun run = runQbtool(verb.name + " " + c.options + " " + books.open + " 2 " +
                                          verb.arguments + " </dev/null");
            EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
            const bool said = run.err.find("note 2 (Secret) left out: protected by a password") !=
                              std::string::npos;
            // Compared as two booleans, so the message must be there on refusal and missing on
            // success: a wrong password gives 4 and the message, the right one 0 and no message.
            EXPECT_EQ(said, c.exitCode != 0) << run.err;
            if (verb.text) {
                // Works in both directions as well: text appearing with status 4 fails, and so
                // does status 0 without the text.
                EXPECT_EQ(run.out.find("hidden") != std::string::npos, c.exitCode == 0) << run.out;
            }
        }
        SCOPED_TRACE(verb.name + ", an open note");
        // Note 1 in the same file has no password, so protection must apply to single notes and
        // not spread to the whole book.
        EXPECT_EQ(runQbtool(verb.name + " " + books.open + " 1 " + verb.arguments).exitCode, 0);
    }
}

TEST(QbtoolGate, BooksThatForbidCopyingGiveNoTextFromAnyVerb) {
    Books books;
    ASSERT_TRUE(books.folder.made());
    for (const NoteVerb& verb : noteVerbs(books)) {
        SCOPED_TRACE(verb.name);
        // Asks for note 1, which has no password, so a refusal can come from the copying rule
        // alone.
        const ToolRun run = runQbtool(verb.name + " " + books.noCopy + " 1 " + verb.arguments);
        if (!verb.text) {
            EXPECT_EQ(run.exitCode, 0) << "pictures and printed pages are shown as the reader does";
            continue;
        }
        EXPECT_EQ(run.exitCode, 5);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("does not allow copying"), std::string::npos) << run.err;
    }
    // Search prints text from notes too, so it falls under the same rule. "words" occurs in both
    // notes, which means the empty output is a refusal and not a lack of matches.
    const ToolRun search = runQbtool("search --scan " + books.noCopy + " words");
    EXPECT_EQ(search.exitCode, 5);
    EXPECT_EQ(search.out, "");
}

TEST(QbtoolGate, SearchLeavesOutProtectedNotesUnlessTheNotePasswordOpensThem) {
    Books books;
    ASSERT_TRUE(books.folder.made());
    // Unlike a verb aimed at one protected note, which ends with 4, a search that skips such a
    // note still succeeds and names it on standard error.
    const ToolRun closed = runQbtool("search --scan " + books.open + " words");
    EXPECT_EQ(closed.exitCode, 0) << closed.err;
    EXPECT_NE(closed.out.find("Open  [id 1"), std::string::npos) << closed.out;
    EXPECT_EQ(closed.out.find("[id 2"), std::string::npos) << closed.out;
    EXPECT_NE(closed.err.find("note 2 (Secret) left out"), std::string::npos) << closed.err;

    const ToolRun opened = runQbtool("search --scan --note-password open " + books.open + " words");
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    EXPECT_NE(opened.out.find("Secret  [id 2"), std::string::npos) << opened.out;
    EXPECT_EQ(opened.err.find("left out"), std::string::npos) << opened.err;
}

TEST(QbtoolGate, PasswordsComeFromFilesAndStandardInput) {
    Books books;
    ASSERT_TRUE(books.folder.made());
    const std::string bookPassword = (books.folder / "book-password").string();
    // The file ends in CR LF, so both characters must be dropped for the password to match
    // "Secret".
    std::ofstream(bookPassword) << "Secret\r\n";
    const std::string qbtool = QBTOOL_PATH;
    struct Case {
        const char* name;
        std::string command;
        int exitCode;
    };
    // With both options set to "-", the book password is the first line and the note password the
    // second. "secret" differs from "Secret" only in case and must fail with 4, while an
    // unreadable password file is status 1. In the piped cases qbtool stands last, so the shell's
    // status and the redirections added by runCommand are its own.
    const Case cases[] = {
        {"book password in a file",
         qbtool + " cat --password-file " + bookPassword + " --note-password open " + books.locked +
             " 2",
         0},
        {"both on standard input, a line each",
         "printf 'Secret\\nopen\\n' | " + qbtool +
             " cat --password-file - --note-password-file - " + books.locked + " 2",
         0},
        {"note password on standard input",
         "echo open | " + qbtool + " cat --note-password-file - " + books.open + " 2", 0},
        {"a wrong book password on standard input",
         "echo secret | " + qbtool + " cat --password-file - " + books.locked + " 1", 4},
        {"a password file that is not there",
         qbtool + " cat --password-file " + (books.folder / "none").string() + " " + books.locked +
             " 1",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = runCommand(c.command);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // The cases that succeed all ask for note 2, so its body proves that each password needed
        // was accepted.
        if (c.exitCode == 0) {
            EXPECT_NE(run.out.find("hidden words"), std::string::npos) << run.out;
        }
    }
}

TEST(QbtoolGate, HelpExplainsThePasswordOptions) {
    const ToolRun help = runQbtool("--help");
    for (const char* option :
         {"--password-file FILE", "--note-password TEXT", "--note-password-file FILE", "FILE -"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << "\n" << help.out;
}

}  // namespace
}  // namespace qb
