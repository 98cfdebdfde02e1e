#include "book_access.h"

#include <iostream>

#include "book/book_loader.h"

namespace qbtool {

static int exitCodeFor(qb::ErrorCode code) {
    switch (code) {
        case qb::ErrorCode::NotABook:
            return kNotABook;
        case qb::ErrorCode::NeedsPassword:
        case qb::ErrorCode::WrongPassword:
            return kPassword;
        default:
            return kDamaged;
    }
}

std::optional<qb::Book> openBook(const Args& args, int& exitCode) {
    if (args.positional().empty()) {
        exitCode = kUsage;
        std::cerr << "qbtool: name a book file\n";
        return std::nullopt;
    }
    const std::string& path = args.positional().front();
    qb::LoadOptions options;
    options.password = args.option("--password");
    auto result = qb::LoadBookFile(path, options);
    if (!result) {
        exitCode = exitCodeFor(result.error().code());
        std::cerr << "qbtool: " << path << ": " << result.error().what() << "\n";
        return std::nullopt;
    }
    for (const auto& d : result.value().diagnostics)
        std::cerr << "qbtool: " << path << ": warning at offset " << d.offset << ": " << d.message
                  << "\n";
    exitCode = kDone;
    return std::move(result).value();
}

}  // namespace qbtool
