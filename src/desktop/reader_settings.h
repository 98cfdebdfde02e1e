#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/result.h"

namespace qb {

// The window state the reader remembers between runs, section "Main" of the settings
// file. A key missing from the file is an empty optional: the window keeps its default.
struct ReaderSettings {
    std::optional<bool> Maximized;
    std::optional<bool> VstShrunken;
    std::optional<int> LastVstPositionW2;
    std::optional<int> Top, Left, Width, Height;
    std::optional<int> FilterIndex;  // "OpenDialog.FilterIndex"
    std::optional<QString> OpenFilename;
    std::optional<uint32_t> ThemeColor;   // 0x00BBGGRR
    std::optional<QString> ReadingTheme;  // "Light", "Dark" or "System"
    std::optional<bool> DimPictures;
    // Keys only the user writes: the bound of the word index cache (0: no cache, books
    // without an index are always scanned) and the size of rich text above which a
    // book gets its index as soon as it opens (0: only on its first search).
    std::optional<int> WordIndexCacheMB;
    std::optional<int> WordIndexOnOpenMB;
    // Find in page in a window of its own instead of the find bar.
    std::optional<bool> FindInPageWindow;
    std::optional<bool> FullScreenKeepsBars;
    // In the dark, the whole window dark (the default) or only the book's colours.
    std::optional<bool> DarkWindow;
    // The Search tab's "Show Instant Results" box.
    std::optional<bool> ShowInstantResults;
};

// What the window writes when it closes.
struct ReaderStateToSave {
    bool maximized = false;
    QRect bounds;  // the normal (un-maximized) bounds, also when maximized
    int filterIndex = 1;
    QString openFilename;
    bool vstShrunken = false;
    int vstWidth = 195;
    uint32_t themeColor = 0;
    QString readingTheme = "Light";
    bool dimPictures = false;
    bool showInstantResults = true;
};

// The settings file of this executable: folder "Karu eBooks" of the user's
// application-data folder, named after the executable with ".ini". `folder` empty:
// no file (the folder does not exist).
QString settingsFilePath(const QString& folder);

// Reads the settings; never creates the folder. The bounds are the window's normal
// ones, also when the file says it was maximized.
ReaderSettings readReaderSettings(const QString& iniPath);
// Writes the settings; the answer is TkaruRegistry::UpdateFile()'s.
Result<int64_t> writeReaderSettings(const QString& iniPath, const ReaderStateToSave& state);

}  // namespace qb
