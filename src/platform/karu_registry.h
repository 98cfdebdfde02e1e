#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "core/result.h"

namespace qb {

class IniFile;

// A settings store with the call pattern of the system registry, kept in an INI file.
// The file is read on first use and written back by UpdateFile(); what was written and
// not updated is dropped with the store. Without its folder the store has no file: every
// read answers false, 0 or an empty text and nothing is written. A file that exists but
// cannot be read is never written over. Section names and keys may hold any character
// (they are escaped in the file); values are single lines: line breaks in a written
// value become spaces.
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
    // Removes the value (every copy of a key written twice by hand).
    void DeleteValue(const QString& name);

    // Writes the file when something was written since it was read: the old file is
    // replaced only once the new one is whole and on disk (see SafeSave), so that a full
    // disk or a crash leaves the old one as it was. Answers the bytes saved (0 when
    // nothing changed), or Error(Io) whose detail is the reason, "the disk is full" for
    // example; without a folder, or over a file that could not be read, that is an error
    // too.
    Result<int64_t> UpdateFile();

private:
    QString fileName_;
    std::unique_ptr<IniFile> ini_;
    QString section_;
};

// The quote escaping of stored strings, exposed for tests.
QString escapeRegistryQuotes(QString value);
QString unescapeRegistryQuotes(QString value);

}  // namespace qb
