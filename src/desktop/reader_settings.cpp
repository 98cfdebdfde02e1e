/*
 * Carries the reader's window state between the settings file and two plain structs. Reading fills
 * one optional for each key and leaves it empty where the key is missing, so the window can tell
 * "not stored" from a stored zero or false. Writing takes a complete state and hands back the
 * result of updating the file.
 */
#include "desktop/reader_settings.h"

#include "platform/karu_registry.h"
#include "platform/reader_utilities.h"

namespace qb {
namespace {

constexpr const char* kSection = "Main";

// Asking ValueExists() first keeps a missing key apart from a stored 0.
std::optional<int> readInt(const TkaruRegistry& r, const char* key) {
    if (!r.ValueExists(key)) return std::nullopt;
    return r.ReadInteger(key);
}

std::optional<bool> readBool(const TkaruRegistry& r, const char* key) {
    if (!r.ValueExists(key)) return std::nullopt;
    return r.ReadBool(key);
}

}  // namespace

// The folder is joined as it stands, so it must end in a separator: "/x/" and a base name "r" give
// "/x/r.ini".
QString settingsFilePath(const QString& folder) {
    if (folder.isEmpty()) return {};
    return folder + GetExeBaseName() + ".ini";
}

ReaderSettings readReaderSettings(const QString& iniPath) {
    ReaderSettings s;
    // An empty path, as settingsFilePath() gives for an empty folder, leaves every setting empty.
    if (iniPath.isEmpty()) return s;
    TkaruRegistry r(iniPath);
    if (!r.OpenKey(kSection, false)) return s;
    s.Maximized = readBool(r, "Maximized");
    s.VstShrunken = readBool(r, "VstShrunken");
    s.LastVstPositionW2 = readInt(r, "LastVstPositionW2");
    s.Top = readInt(r, "Top");
    s.Left = readInt(r, "Left");
    s.Width = readInt(r, "Width");
    s.Height = readInt(r, "Height");
    s.FilterIndex = readInt(r, "OpenDialog.FilterIndex");
    if (r.ValueExists("OpenFilename")) s.OpenFilename = r.ReadString("OpenFilename");
    // The colour is stored as a signed number and cast back here: 0xFF000005 is written as
    // -16777211 and returns as 0xFF000005.
    if (auto theme = readInt(r, "ThemeColor")) s.ThemeColor = static_cast<uint32_t>(*theme);
    if (r.ValueExists("ReadingTheme")) s.ReadingTheme = r.ReadString("ReadingTheme");
    s.DimPictures = readBool(r, "DimPictures");
    // writeReaderSettings() writes neither of the two word index keys, so their values come from
    // whoever edits the file.
    s.WordIndexCacheMB = readInt(r, "WordIndexCacheMB");
    s.WordIndexOnOpenMB = readInt(r, "WordIndexOnOpenMB");
    s.FindInPageWindow = readBool(r, "FindInPageWindow");
    s.FullScreenKeepsBars = readBool(r, "FullScreenKeepsBars");
    s.DarkWindow = readBool(r, "DarkWindow");
    s.ShowInstantResults = readBool(r, "ShowInstantResults");
    return s;
}

Result<int64_t> writeReaderSettings(const QString& iniPath, const ReaderStateToSave& state) {
    TkaruRegistry r(iniPath);
    r.OpenKey(kSection, true);
    // The bounds are written maximized or not: they are what the window returns to when
    // it is un-maximized after the next start.
    r.WriteInteger("Top", state.bounds.top());
    r.WriteInteger("Left", state.bounds.left());
    r.WriteInteger("Width", state.bounds.width());
    r.WriteInteger("Height", state.bounds.height());
    r.WriteBool("Maximized", state.maximized);
    r.WriteInteger("OpenDialog.FilterIndex", state.filterIndex);
    r.WriteString("OpenFilename", state.openFilename);
    r.WriteBool("VstShrunken", state.vstShrunken);
    r.WriteInteger("LastVstPositionW2", state.vstWidth);
    r.WriteInteger("ThemeColor", static_cast<int>(state.themeColor));
    r.WriteString("ReadingTheme", state.readingTheme);
    r.WriteBool("DimPictures", state.dimPictures);
    r.WriteBool("ShowInstantResults", state.showInstantResults);
    // The caller learns of a failed save from this answer alone.
    return r.UpdateFile();
}

}  // namespace qb
