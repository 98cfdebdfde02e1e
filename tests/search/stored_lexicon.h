#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "search/lexicon_files.h"

namespace qb::search {

// Where a search finds the lexicon it reads: as built in memory, or saved to its two
// files in one of the occurrence layouts and loaded again by a fresh lexicon.
enum class LexiconStorage { Built, PackedFiles, RowFiles };

inline std::string storageName(const testing::TestParamInfo<LexiconStorage>& info) {
    switch (info.param) {
        case LexiconStorage::Built:
            return "Built";
        case LexiconStorage::PackedFiles:
            return "PackedFiles";
        case LexiconStorage::RowFiles:
            return "RowFiles";
    }
    return "";
}

// The lexicon to search: `built` itself, or a copy that went through its files. The copy
// lives as long as the returned pointer; `built` may change layout on the way.
inline std::shared_ptr<Lexicon> storedLexicon(Lexicon& built, LexiconStorage storage) {
    if (storage == LexiconStorage::Built) return std::shared_ptr<Lexicon>(&built, [](Lexicon*) {});
    static int saves = 0;
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("qb_stored_lexicon_" + std::to_string(getpid()) + "_" + std::to_string(++saves));
    std::filesystem::create_directories(dir);
    const auto files = LexiconFiles::beside((dir / "Book.exe").string());
    const auto layout =
        storage == LexiconStorage::RowFiles ? OccurrenceLayout::Rows : OccurrenceLayout::Packed;
    built.storeOccurrencesAs(layout);
    const LexiconSize size = saveLexiconFiles(built, files).value();
    auto loaded = std::make_shared<Lexicon>();
    EXPECT_EQ(loadLexiconFiles(*loaded, files).value(), size);
    EXPECT_EQ(loaded->occurrenceLayout(), layout);
    std::filesystem::remove_all(dir);
    return loaded;
}

}  // namespace qb::search
