/*
 * Covers the path of a link from its text to the desktop: ClassifyLink sorts it by form,
 * launchVerdictOf decides whether it may be opened, and LaunchUrl completes the address, asks
 * where needed and passes it to the shell opener. The opener is replaced by a hook shared by the
 * whole process, so each test that sets one clears it at its end. LaunchUrl returns a message for
 * the reader, or nothing when there is nothing to report.
 */
#include "display/links.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "display/launch_policy.h"
#include "platform/url_launcher.h"

namespace qb {
namespace {

TEST(Links, ClassifyLink) {
    struct Case {
        const char* target;
        int code;
    } cases[] = {
        {"http://x.org", 1},
        {"HTTPS://x.org", 2},
        {"ftp://x", 3},
        {"file:///home/a.pdf", 4},
        {"gopher://x", 5},
        {"mailto:a@b.c", 8},
        {"news:group", 9},
        {"telnet:host", 10},
        {"wais:x", 11},
        {"Www.example.org", 12},
        {"ftp.example.org", 13},
        {"QUILLBOX://ID.12#intro", 100},
        {"quillbox://go.Chapter One", 101},
        {"C:\\docs\\file.pdf", 4},
        {"a|\\b", 4},
        {"someone@example.org", 8},
        {"readme.txt", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(ClassifyLink(c.target), c.code);
    }
    // The book's own quillbox: addresses count as web addresses too, while mail does not.
    EXPECT_TRUE(IsWebAddress("WWW.x.org"));
    EXPECT_TRUE(IsWebAddress("quillbox://anything"));
    EXPECT_FALSE(IsWebAddress("mailto:a@b.c"));
}

// The bar parts two hints. The first argument only changes the part before the bar; the part after
// it is built from the second argument, even when that is empty.
TEST(Links, HintText) {
    EXPECT_EQ(linkHintText("", "Preface (intro)"),
              "Left Click to launch \r\nPreface (intro)|Left Click to launch: Preface (intro)");
    EXPECT_EQ(linkHintText("Pic", ""),
              "Pic Left Click to launch this hyperlink|Left Click to launch: ");
}

TEST(Links, LaunchUrlAddsSchemesAndExplainsFileErrors) {
    QStringList started;
    setShellOpenHook([&](const QString& t) {
        started << t;
        // The opener's result says how it went: 33 stands for success here, while 31 in the next
        // test brings up the message about a missing application.
        return 33;
    });
    EXPECT_EQ(LaunchUrl("www.example.org", {}), std::nullopt);
    EXPECT_EQ(LaunchUrl("someone@example.org", {}), std::nullopt);
    EXPECT_EQ(LaunchUrl("mailto:someone@example.org", {}), std::nullopt);
    EXPECT_EQ(LaunchUrl("   ", {}), std::nullopt);
    // Three entries for four calls: the blank target is neither launched nor reported.
    EXPECT_EQ(started, (QStringList{"http://www.example.org", "mailto:someone@example.org",
                                    "mailto:someone@example.org"}));
    EXPECT_EQ(LaunchUrl("C:\\docs\\file.pdf", {}),
              QString("C:\\docs\\file.pdf\r\nThe specified file was not found."));
    EXPECT_EQ(LaunchUrl("file:///no/such/folder/x.pdf", {}),
              QString("/no/such/folder/x.pdf\r\nThe specified path was not found."));
    // The hook refers to the local list, so it must go before the list does.
    setShellOpenHook({});
}

TEST(Links, LaunchUrlExplainsWhenNothingOpensWebOrMailAddresses) {
    setShellOpenHook([](const QString&) { return 31; });  // no opener on this desktop
    const QString none = "There is no application associated with the given filename extension.";
    // The message names the address as launched, with the scheme that was added.
    EXPECT_EQ(LaunchUrl("www.example.org", {}), "http://www.example.org\r\n" + none);
    EXPECT_EQ(LaunchUrl("someone@example.org", {}), "mailto:someone@example.org\r\n" + none);
    setShellOpenHook({});
}

// Files of every sort a book's link may point at, in a folder of their own.
class LocalTargets {
public:
    LocalTargets() {
        write("notes.pdf", "%PDF-1.4\n", false);
        // The name and the permissions are those of a plain text; only the first line makes it a
        // script.
        write("script.txt", "#!/bin/sh\nrm -rf ~\n", false);
        // The literal is split because a hex escape takes every hex digit that follows, and the E
        // of ELF is one.
        write("tool",
              "\x7f"
              "ELF",
              true);
        write("launcher.desktop", "[Desktop Entry]\nExec=sh\n", false);
        QDir(dir_.path()).mkdir("folder");
    }
    QString path(const char* name) const { return dir_.filePath(name); }

private:
    // ASSERT_TRUE leaves the function with a plain return, which a constructor does not allow, so
    // the writing has a void function of its own.
    void write(const char* name, const QByteArray& bytes, bool executable) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                            (executable ? QFile::ExeOwner : QFile::Permissions()));
    }
    // The folder and its files are removed with this object, so it must outlive the paths' use.
    QTemporaryDir dir_;
};

TEST(Links, OnlyAddressesOfKnownSchemesOpenAndProgramsNever) {
    const LocalTargets local;
    const struct {
        QString target;
        LaunchVerdict verdict;
    } cases[] = {
        {"http://example.org/a?b=c", LaunchVerdict::Open},
        {"HTTPS://example.org", LaunchVerdict::Open},
        {"mailto:someone@example.org", LaunchVerdict::Open},
        {"ftp://example.org/f", LaunchVerdict::Open},
        {"smb://host/x?mailto:@a.b", LaunchVerdict::Refuse},
        {"vscode://file/etc/passwd", LaunchVerdict::Refuse},
        {"javascript:alert(1)", LaunchVerdict::Refuse},
        {"quillbox://go.Intro", LaunchVerdict::Refuse},
        {"/no/such/file.pdf", LaunchVerdict::Open},  // nothing there to start
        {local.path("notes.pdf"), LaunchVerdict::AskFirst},
        {"file://" + local.path("notes.pdf"), LaunchVerdict::AskFirst},
        {local.path("folder"), LaunchVerdict::AskFirst},
        {local.path("script.txt"), LaunchVerdict::Refuse},
        {local.path("tool"), LaunchVerdict::Refuse},
        {local.path("launcher.desktop"), LaunchVerdict::Refuse},
        {"file://" + local.path("launcher.desktop"), LaunchVerdict::Refuse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        EXPECT_EQ(launchVerdictOf(c.target), c.verdict);
    }
}

TEST(Links, LaunchUrlStartsWhatItMayAndAsksBeforeADocument) {
    const LocalTargets local;
    QStringList started;
    setShellOpenHook([&](const QString& t) {
        started << t;
        return 33;
    });
    QStringList asked;
    // The reader says no at first; agree is captured by reference, so setting it later changes the
    // answer.
    bool agree = false;
    const LaunchConfirmation confirm = [&](const QString& question) {
        asked << question;
        return agree;
    };
    // The scheme is judged on what is launched: "mailto:" inside another address does
    // not make it mail.
    for (const QString& refused : {QString("smb://host/x?mailto:@a.b"), local.path("tool"),
                                   "file://" + local.path("launcher.desktop")}) {
        const std::optional<QString> message = LaunchUrl(refused, confirm);
        ASSERT_TRUE(message) << refused.toStdString();
        EXPECT_TRUE(message->contains("never programs"));
    }
    // What is refused is refused outright, without a question.
    EXPECT_TRUE(asked.isEmpty());
    // Saying no returns nothing, just as success does, so only the list of started targets tells
    // them apart. Without a way to ask, the document stays closed as well.
    EXPECT_EQ(LaunchUrl("file://" + local.path("notes.pdf"), confirm), std::nullopt);
    EXPECT_EQ(LaunchUrl("file://" + local.path("notes.pdf"), {}), std::nullopt);
    EXPECT_TRUE(started.isEmpty());
    agree = true;
    EXPECT_EQ(LaunchUrl("file://" + local.path("notes.pdf"), confirm), std::nullopt);
    // Two questions for three calls: one answered no, one answered yes, and none where no
    // confirmation was given.
    EXPECT_EQ(asked,
              QStringList(2, "Open " + local.path("notes.pdf") + " with the default application?"));
    EXPECT_EQ(started, QStringList{local.path("notes.pdf")});
    setShellOpenHook({});
}

}  // namespace
}  // namespace qb
