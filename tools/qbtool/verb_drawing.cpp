// qbtool drawing convert IN OUT: a block document in either form, written in binary form.
// qbtool drawing text IN: a block document printed in the text form the reader accepts.
#include <fstream>
#include <iostream>
#include <iterator>

#include "core/error.h"
#include "drawing/block_document.h"
#include "streaming/component_reader.h"
#include "streaming/text_form.h"
#include "verb.h"

namespace qbtool {
namespace {

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// Reads the binary form first so that its error, the more telling one, is the one shown.
std::optional<qb::drawing::BlockDocument> readDocument(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes) {
        std::cerr << "qbtool: cannot read " << path << "\n";
        return std::nullopt;
    }
    qb::drawing::BlockDocument document;
    try {
        document.ReadBinary(*bytes);
        return document;
    } catch (const qb::Error& e) {
        if (document.ReadAnyForm(*bytes)) return document;
        std::cerr << "qbtool: " << path << " is no block document: " << e.detail() << " (offset "
                  << e.offset() << ")\n";
        return std::nullopt;
    }
}

int convert(const std::vector<std::string>& words) {
    auto document = readDocument(words[1]);
    if (!document) return kDamaged;
    std::vector<uint8_t> bytes = document->WriteBinary();
    std::ofstream out(words[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "qbtool: cannot write " << words[2] << "\n";
        return kUsage;
    }
    return kDone;
}

int printText(const std::vector<std::string>& words) {
    auto document = readDocument(words[1]);
    if (!document) return kDamaged;
    std::cout << qb::streaming::printTextForm(
        qb::streaming::readComponent(document->WriteBinary()));
    return kDone;
}

int run(const Args& args) {
    const auto& words = args.positional();
    if (words.size() == 3 && words[0] == "convert") return convert(words);
    if (words.size() == 2 && words[0] == "text") return printText(words);
    std::cerr << "qbtool: drawing needs \"convert IN OUT\" or \"text IN\"\n";
    return kUsage;
}

QBTOOL_VERB("drawing", "drawing convert IN OUT | drawing text IN", {}, run);

}  // namespace
}  // namespace qbtool
