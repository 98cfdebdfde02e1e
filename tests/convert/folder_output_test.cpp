// A site on disk is written where nobody else can steer it: a link planted at a file's name
// or at the site's own is never written through, with or without replacing, and a folder
// that other users may write to is refused.
#include "convert/folder_output.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "convert/site_check.h"
#include "core/error.h"
#include "private_folder.h"

namespace qb::convert {
namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void writeSite(const fs::path& site, bool replace) {
    FolderOutput output(site, replace);
    output.write("index.html", "new index");
    output.write("art/page.svg", "<svg/>");
    output.create("search.js")->close();
    output.finish();
}

TEST(FolderOutput, APlantedLinkIsNeverWrittenThrough) {
    struct Case {
        const char* name;
        // Plants links in `site` that lead to `victim`; says whether the site may be written.
        bool (*plant)(const fs::path& site, const fs::path& victim);
        bool replace;
    };
    const Case cases[] = {
        {"a link at a file's name, replaced",
         [](const fs::path& site, const fs::path& victim) {
             fs::create_directory(site);
             fs::create_symlink(victim / "bashrc", site / "search.js");
             fs::create_directory_symlink(victim, site / "art");
             return true;
         },
         true},
        {"a link at a file's name, not replaced",
         [](const fs::path& site, const fs::path& victim) {
             fs::create_directory(site);
             fs::create_symlink(victim / "bashrc", site / "search.js");
             return false;
         },
         false},
        {"a link as the site, replaced",
         [](const fs::path& site, const fs::path& victim) {
             fs::create_directory_symlink(victim, site);
             return true;
         },
         true},
        {"a link as the site, not replaced",
         [](const fs::path& site, const fs::path& victim) {
             fs::create_directory_symlink(victim, site);
             return false;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PrivateFolder folder;
        const fs::path victim = folder.path() / "victim";
        fs::create_directory(victim);
        writeText(victim / "bashrc", "precious");
        const fs::path site = folder.path() / "site";
        if (c.plant(site, victim)) {
            writeSite(site, c.replace);
            EXPECT_FALSE(fs::is_symlink(site));
            EXPECT_EQ(test::readFile(site / "index.html"), "new index");
            EXPECT_FALSE(fs::is_symlink(site / "search.js"));
            EXPECT_FALSE(fs::exists(site / "bashrc"));
        } else {
            EXPECT_THROW(writeSite(site, c.replace), Error);
        }
        EXPECT_EQ(test::readFile(victim / "bashrc"), "precious");
        EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
        // Nothing is left beside the site: neither the folder it was written in nor the one
        // it replaced.
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_TRUE(entry.path() == site || entry.path() == victim) << entry.path();
    }
}

TEST(FolderOutput, ALinkPlantedWhileTheSiteIsWrittenIsNotFollowed) {
    test::PrivateFolder folder;
    const fs::path victim = folder.path() / "victim";
    fs::create_directory(victim);
    const fs::path site = folder.path() / "site";
    FolderOutput output(site);
    output.write("index.html", "new index");
    fs::create_directory_symlink(victim, site);
    EXPECT_THROW(output.finish(), Error);
    EXPECT_TRUE(fs::is_empty(victim));
}

TEST(FolderOutput, AFolderOtherUsersMayWriteToIsRefusedUnlessSticky) {
    test::PrivateFolder folder;
    const fs::path shared = folder.path() / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);
    try {
        FolderOutput output(shared / "site");
        ADD_FAILURE() << "a folder others may write to was taken";
    } catch (const Error& e) {
        EXPECT_NE(e.detail().find("may be written by other users"), std::string::npos)
            << e.detail();
    }
    EXPECT_TRUE(fs::is_empty(shared));
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    writeSite(shared / "site", false);
    EXPECT_EQ(test::readFile(shared / "site" / "index.html"), "new index");
}

TEST(FolderOutput, ASiteGivenUpLeavesNothing) {
    test::PrivateFolder folder;
    {
        FolderOutput output(folder.path() / "site");
        output.write("art/page.svg", "<svg/>");
        // Each file is written once; a second time is an error, not an overwrite.
        EXPECT_THROW(output.write("art/page.svg", "<svg/>"), Error);
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace qb::convert
