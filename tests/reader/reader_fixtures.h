#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/book_writer.h"
#include "book/password.h"
#include "qt_test_app.h"
#include "reader/input_password_dialog.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"

namespace qb::test {

// Builds a book in memory and writes it to a temporary file.
class BookFixture {
public:
    explicit BookFixture(int version = 40) { book.version = version; }

    NoteNode* add(NoteNode* parent, int32_t kind, const std::u16string& name) {
        NoteNode* n = book.notes.append(parent);
        n->record.NoteId = nextId_++;
        n->record.Kind = kind;
        n->record.Name = name;
        return n;
    }
    NoteNode* page(NoteNode* parent, const std::u16string& name) {
        return add(parent, nkRichText, name);
    }

    void allowEverything() {
        book.hasProperties = true;
        TBookProperties& p = book.properties;
        for (int32_t* s :
             {&p.ShowMainToolbar, &p.ShowNavigator, &p.AllowCopy, &p.AllowPrinting,
              &p.AllowNavigatorToggle, &p.AllowSearch, &p.AllowBookmarks, &p.AllowZoom})
            *s = 1;
    }

    QString write(const QString& name = "book.qbp") {
        const std::vector<uint8_t> bytes = writeBookFile(book);
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }
    QString writeRaw(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    Book book;

private:
    QTemporaryDir dir_;
    int32_t nextId_ = 1;
};

// Answers the dialogs a test would otherwise block on, and records them.
class DialogScript {
public:
    DialogScript() {
        setMessageBoxHook([this](int kind, const QString& text) {
            messages.push_back({kind, text});
            return kMessageBoxOk;
        });
        setAskPasswordHook([this](const QString& caption) {
            captions.push_back(caption);
            if (answers.empty()) return AskedPassword{};
            std::optional<std::string> a = answers.front();
            answers.erase(answers.begin());
            return a ? AskedPassword{true, *a} : AskedPassword{};
        });
    }
    ~DialogScript() {
        setMessageBoxHook({});
        setAskPasswordHook({});
    }

    struct Message {
        int kind;
        QString text;
    };
    std::vector<Message> messages;
    std::vector<QString> captions;
    // Passwords to type, in order; nullopt cancels.
    std::vector<std::optional<std::string>> answers;
};

}  // namespace qb::test
