#include "display/links.h"

#include <gtest/gtest.h>

#include <QStringList>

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
    EXPECT_TRUE(IsWebAddress("WWW.x.org"));
    EXPECT_TRUE(IsWebAddress("quillbox://anything"));
    EXPECT_FALSE(IsWebAddress("mailto:a@b.c"));
}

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
        return 33;
    });
    EXPECT_EQ(LaunchUrl("www.example.org"), std::nullopt);
    EXPECT_EQ(LaunchUrl("someone@example.org"), std::nullopt);
    EXPECT_EQ(LaunchUrl("mailto:someone@example.org"), std::nullopt);
    EXPECT_EQ(LaunchUrl("   "), std::nullopt);
    EXPECT_EQ(started, (QStringList{"http://www.example.org", "mailto:someone@example.org",
                                    "mailto:someone@example.org"}));
    EXPECT_EQ(LaunchUrl("C:\\docs\\file.pdf"),
              QString("C:\\docs\\file.pdf\r\nThe specified file was not found."));
    EXPECT_EQ(LaunchUrl("file:///no/such/folder/x.pdf"),
              QString("/no/such/folder/x.pdf\r\nThe specified path was not found."));
    setShellOpenHook({});
}

TEST(Links, LaunchUrlExplainsWhenNothingOpensWebOrMailAddresses) {
    setShellOpenHook([](const QString&) { return 31; });  // no opener on this desktop
    const QString none = "There is no application associated with the given filename extension.";
    EXPECT_EQ(LaunchUrl("www.example.org"), "http://www.example.org\r\n" + none);
    EXPECT_EQ(LaunchUrl("someone@example.org"), "mailto:someone@example.org\r\n" + none);
    setShellOpenHook({});
}

}  // namespace
}  // namespace qb
