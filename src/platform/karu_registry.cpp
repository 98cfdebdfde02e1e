/*
 * Keeps the sections and values of an INI file in memory and offers them through registry-style
 * calls. TkaruRegistry remembers the section named in OpenKey and hands it to its IniFile, which
 * reads the file on the first find, set or remove. Changes stay in memory and raise a flag; save()
 * writes the sections back only when that flag is set. Lookups go through hashes from case-folded
 * names to positions in the vectors, so vector and hash must change together. Strings are escaped
 * on writing and unescaped on reading; integers and booleans are stored as plain digits.
 */
#include "platform/karu_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>
#include <cerrno>
#include <utility>
#include <vector>

#include "core/safe_save.h"
#include "platform/ini_names.h"

namespace qb {

// Sections and keys keep the order they were read or first written in, so that a
// file a person edited stays recognisable after the reader saves it.
class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    // The pointer leads into the section's own list, so it holds only until the next set or
    // remove. Null covers both an unknown section and an unknown key.
    const QString* find(const QString& section, const QString& key) {
        load();
        const Section* s = findSection(section);
        if (!s) return nullptr;
        const auto at = s->index.constFind(key.toCaseFolded());
        return at == s->index.constEnd() ? nullptr : &s->values[*at].second;
    }

    void set(const QString& section, const QString& key, const QString& value) {
        load();
        Section* s = findSection(section);
        if (!s) s = &addSection(section);
        modified_ = true;
        // A value is one line of the file: a line break in it would start a key of its own.
        QString line = value;
        // The pair goes first so that it becomes one space: "a\r\nb" turns into "a b", where the
        // next line alone would leave two spaces.
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace('\r', ' ').replace('\n', ' ');
        const auto at = s->index.constFind(key.toCaseFolded());
        if (at != s->index.constEnd())
            s->values[*at].second = line;
        else
            s->add(key, line);
    }

    void remove(const QString& section, const QString& key) {
        load();
        Section* s = findSection(section);
        if (!s || !s->index.contains(key.toCaseFolded())) return;
        modified_ = true;
        const QString folded = key.toCaseFolded();
        std::erase_if(s->values, [&](const auto& v) { return v.first.toCaseFolded() == folded; });
        // Erasing shifts the values behind the removed one, so positions are counted anew: with A,
        // B, C and B removed, C moves from 2 to 1.
        s->index.clear();
        for (size_t i = 0; i < s->values.size(); ++i)
            if (!s->index.contains(s->values[i].first.toCaseFolded()))
                s->index.insert(s->values[i].first.toCaseFolded(), i);
    }

    // The change flag is tested first, so a store that was only read answers 0 even when its file
    // was unreadable. The flag is cleared only after a successful commit, which lets a failed save
    // be tried again.
    Result<int64_t> save() {
        if (!modified_) return int64_t{0};
        if (unreadable_) return Error(ErrorCode::Io, -1, saveFailureReason(unreadable_));
        QString text;
        QTextStream out(&text);
        for (const Section& s : sections_) {
            out << '[' << encodeIniName(s.name) << "]\n";
            for (const auto& [name, value] : s.values)
                out << encodeIniName(name) << '=' << value << '\n';
            out << '\n';
        }
        out.flush();
        SafeSave file(QFile::encodeName(path_).toStdString());
        file.write(text.toUtf8().toStdString());
        auto saved = file.commit();
        if (saved) modified_ = false;
        return saved;
    }

private:
    // Keys are found without regard to case through `index`; of keys written twice by
    // hand the first counts, and both are written back.
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> values;
        QHash<QString, size_t> index;

        void add(const QString& key, const QString& value) {
            const QString folded = key.toCaseFolded();
            if (!index.contains(folded)) index.insert(folded, values.size());
            values.emplace_back(key, value);
        }
    };

    Section* findSection(const QString& name) {
        const auto at = sectionIndex_.constFind(name.toCaseFolded());
        return at == sectionIndex_.constEnd() ? nullptr : &sections_[*at];
    }

    // A section written twice by hand is read as one: its second part joins the first.
    Section& addSection(const QString& name) {
        // The position is taken before the section is appended, so it is the new one's. Appending
        // may move the vector's storage, so Section pointers found earlier must not be used
        // afterwards; callers take the returned reference instead.
        sectionIndex_.insert(name.toCaseFolded(), sections_.size());
        return sections_.emplace_back(Section{name, {}, {}});
    }

    void load() {
        if (loaded_) return;
        // Set before the open, so the file is tried once per store. A missing file leaves the
        // store empty but writable, as unreadable_ stays 0.
        loaded_ = true;
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // A file that is there but cannot be read holds entries we would lose by
            // writing over it.
            if (file.exists())
                unreadable_ = file.error() == QFileDevice::PermissionsError ? EACCES : EIO;
            return;
        }
        QTextStream in(&file);
        Section* current = nullptr;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(';')) continue;
            if (line.startsWith('[') && line.endsWith(']')) {
                const QString name = decodeIniName(line.mid(1, line.size() - 2));
                current = findSection(name);
                if (!current) current = &addSection(name);
                continue;
            }
            const qsizetype eq = line.indexOf('=');
            // Skips entries before the first section, lines without "=" (-1) and lines with an
            // empty key (0). The first "=" splits, so "a=b=c" gives key a with value b=c.
            if (!current || eq <= 0) continue;
            current->add(decodeIniName(line.left(eq).trimmed()),
                         stripQuotes(line.mid(eq + 1).trimmed()));
        }
    }

    // Takes off one matching outer pair. The size test keeps a lone quote mark, which is its own
    // first and last character.
    static QString stripQuotes(const QString& v) {
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            return v.mid(1, v.size() - 2);
        return v;
    }

    QString path_;
    std::vector<Section> sections_;
    QHash<QString, size_t> sectionIndex_;
    bool loaded_ = false;
    bool modified_ = false;
    int unreadable_ = 0;  // why a file that is there could not be read
};

QString escapeRegistryQuotes(QString value) {
    return value.replace('"', "|~quote~|").replace('\'', "|~squote~|");
}

QString unescapeRegistryQuotes(QString value) {
    return value.replace("|~quote~|", "\"").replace("|~squote~|", "'");
}

TkaruRegistry::TkaruRegistry(const QString& iniFileName) : fileName_(iniFileName) {
    if (!iniFileName.isEmpty() && QFileInfo(iniFileName).absoluteDir().exists())
        ini_ = std::make_unique<IniFile>(iniFileName);
}

// Defined here, where IniFile is complete, because unique_ptr needs the full type to delete it.
TkaruRegistry::~TkaruRegistry() = default;

// True says nothing about the section itself: a missing one is added by the first write to it.
bool TkaruRegistry::OpenKey(const QString& section, bool /*canCreate*/) {
    section_ = section;
    return ini_ != nullptr;
}

void TkaruRegistry::CloseKey() {
    section_.clear();
}

void TkaruRegistry::DeleteValue(const QString& name) {
    if (ini_) ini_->remove(section_, name);
}

bool TkaruRegistry::ValueExists(const QString& name) const {
    return ini_ && ini_->find(section_, name);
}

bool TkaruRegistry::ReadBool(const QString& name) const {
    return ReadInteger(name) != 0;
}

// A missing value and text that is not a whole number both give 0; ValueExists tells a missing one
// apart.
int TkaruRegistry::ReadInteger(const QString& name) const {
    const QString* v = ini_ ? ini_->find(section_, name) : nullptr;
    return v ? v->toInt() : 0;
}

QString TkaruRegistry::ReadString(const QString& name) const {
    const QString* v = ini_ ? ini_->find(section_, name) : nullptr;
    return v ? unescapeRegistryQuotes(*v) : QString();
}

void TkaruRegistry::WriteBool(const QString& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void TkaruRegistry::WriteInteger(const QString& name, int value) {
    if (ini_) ini_->set(section_, name, QString::number(value));
}

void TkaruRegistry::WriteString(const QString& name, const QString& value) {
    if (ini_) ini_->set(section_, name, escapeRegistryQuotes(value));
}

Result<int64_t> TkaruRegistry::UpdateFile() {
    if (!ini_) return Error(ErrorCode::Io, -1, saveFailureReason(ENOENT));
    return ini_->save();
}

}  // namespace qb
