#include "platform/karu_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <utility>
#include <vector>

namespace qb {

// Sections and keys keep the order they were read or first written in, so that a
// file a person edited stays recognisable after the reader saves it.
class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}
    ~IniFile() {
        if (modified_) save();
    }

    const QString* find(const QString& section, const QString& key) {
        load();
        Section* s = findSection(section);
        if (!s) return nullptr;
        for (const auto& [name, value] : s->values)
            if (name.compare(key, Qt::CaseInsensitive) == 0) return &value;
        return nullptr;
    }

    void set(const QString& section, const QString& key, const QString& value) {
        load();
        Section* s = findSection(section);
        if (!s) s = &sections_.emplace_back(Section{section, {}});
        modified_ = true;
        for (auto& [name, old] : s->values)
            if (name.compare(key, Qt::CaseInsensitive) == 0) {
                old = value;
                return;
            }
        s->values.emplace_back(key, value);
    }

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> values;
    };

    Section* findSection(const QString& name) {
        for (Section& s : sections_)
            if (s.name.compare(name, Qt::CaseInsensitive) == 0) return &s;
        return nullptr;
    }

    void load() {
        if (loaded_) return;
        loaded_ = true;
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
        QTextStream in(&file);
        Section* current = nullptr;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(';')) continue;
            if (line.startsWith('[') && line.endsWith(']')) {
                current = &sections_.emplace_back(Section{line.mid(1, line.size() - 2), {}});
                continue;
            }
            const qsizetype eq = line.indexOf('=');
            if (!current || eq <= 0) continue;
            current->values.emplace_back(line.left(eq).trimmed(),
                                         stripQuotes(line.mid(eq + 1).trimmed()));
        }
    }

    static QString stripQuotes(const QString& v) {
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            return v.mid(1, v.size() - 2);
        return v;
    }

    void save() const {
        QSaveFile file(path_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return;
        QTextStream out(&file);
        for (const Section& s : sections_) {
            out << '[' << s.name << "]\n";
            for (const auto& [name, value] : s.values) out << name << '=' << value << '\n';
            out << '\n';
        }
        out.flush();
        file.commit();
    }

    QString path_;
    std::vector<Section> sections_;
    bool loaded_ = false;
    bool modified_ = false;
};

QString escapeRegistryQuotes(QString value) {
    return value.replace('"', "|~quote~|").replace('\'', "|~squote~|");
}

QString unescapeRegistryQuotes(QString value) {
    return value.replace("|~quote~|", "\"").replace("|~squote~|", "'");
}

TkaruRegistry::TkaruRegistry(const QString& iniFileName) : fileName_(iniFileName) {
    if (QFileInfo(iniFileName).absoluteDir().exists())
        ini_ = std::make_unique<IniFile>(iniFileName);
}

TkaruRegistry::~TkaruRegistry() = default;

bool TkaruRegistry::OpenKey(const QString& section, bool /*canCreate*/) {
    section_ = section;
    return ini_ != nullptr;
}

void TkaruRegistry::CloseKey() {
    section_.clear();
}

bool TkaruRegistry::ValueExists(const QString& name) const {
    return ini_ && ini_->find(section_, name);
}

bool TkaruRegistry::ReadBool(const QString& name) const {
    return ReadInteger(name) != 0;
}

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

}  // namespace qb
