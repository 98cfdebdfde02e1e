#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/password.h"
#include "book_file_fixture.h"
#include "document/reader_document.h"
#include "qt_test_app.h"
#include "reader/bookmark_name_dialog.h"
#include "reader/input_password_dialog.h"
#include "reader/main_reader_form.h"
#include "reader/message_box.h"

namespace qb::test {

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
        setAskBookmarkNameHook([this](const QString& proposed) -> std::optional<QString> {
            proposedBookmarkNames.push_back(proposed);
            if (bookmarkNames.empty()) return proposed;
            const bool cancelled = !bookmarkNames.front().has_value();
            const QString name = bookmarkNames.front().value_or(QString());
            bookmarkNames.erase(bookmarkNames.begin());
            if (cancelled) return std::nullopt;
            return name;
        });
    }
    ~DialogScript() {
        setMessageBoxHook({});
        setAskPasswordHook({});
        setAskBookmarkNameHook({});
    }

    struct Message {
        int kind;
        QString text;
    };
    std::vector<Message> messages;
    std::vector<QString> captions;
    // Passwords to type, in order; nullopt cancels.
    std::vector<std::optional<std::string>> answers;
    // Names to give new bookmarks, in order (nullopt cancels); none left takes the
    // proposed name, as Enter does.
    std::vector<std::optional<QString>> bookmarkNames;
    std::vector<QString> proposedBookmarkNames;
};

}  // namespace qb::test
