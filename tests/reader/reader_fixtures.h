#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/password.h"
#include "book_file_fixture.h"
#include "document/reader_document.h"
#include "qt_test_app.h"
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
