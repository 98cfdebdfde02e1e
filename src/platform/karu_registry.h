#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace qb {

class IniFile;

// A settings store with the call pattern of the system registry, kept in an INI file.
// The file is read on first use and written back, atomically, when the store is
// destroyed and something was written: a crash never leaves a half-written file.
// Without its folder the store has no file: every read answers false, 0 or an empty
// text and nothing is written. A file that exists but cannot be read is never written
// over. Values are single lines: line breaks in a written value become spaces.
class TkaruRegistry {
public:
    explicit TkaruRegistry(const QString& iniFileName);
    ~TkaruRegistry();
    TkaruRegistry(const TkaruRegistry&) = delete;
    TkaruRegistry& operator=(const TkaruRegistry&) = delete;

    // Selects a section; true when the store has a file. `canCreate` is not used.
    bool OpenKey(const QString& section, bool canCreate);
    void CloseKey();

    bool ValueExists(const QString& name) const;
    bool ReadBool(const QString& name) const;
    int ReadInteger(const QString& name) const;
    // Unescaped: the quote markers written by WriteString become quotes again.
    QString ReadString(const QString& name) const;

    void WriteBool(const QString& name, bool value);
    void WriteInteger(const QString& name, int value);
    // Escaped, so that quotes survive the INI format, which strips them around values.
    void WriteString(const QString& name, const QString& value);

private:
    QString fileName_;
    std::unique_ptr<IniFile> ini_;
    QString section_;
};

// For tests: runs when a save has written and flushed the new file beside the old one,
// just before it takes the old one's place.
using RegistryCommitHook = std::function<void()>;
void setRegistryCommitHook(RegistryCommitHook hook);

// The quote escaping of stored strings, exposed for tests.
QString escapeRegistryQuotes(QString value);
QString unescapeRegistryQuotes(QString value);

}  // namespace qb
