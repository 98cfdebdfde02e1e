// qbtool drawing convert IN OUT: a block document in either form, written in binary form.
// qbtool drawing text IN: a block document printed in the text form the reader accepts.
// A damaged document gives what was read before its fault, its diagnostics on standard
// error and the damage exit code.
#include <fstream>
#include <iostream>
#include <iterator>

#include "drawing/block_document.h"
#include "problems.h"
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

// Reads the drawing as the viewer does. A damaged one gives what was read before the
// fault, after its diagnostics have been printed; `damaged` tells the caller to end with
// the damage code once it has written that.
std::optional<qb::drawing::BlockDocument> readDocument(const std::string& path, bool& damaged) {
    auto bytes = readFile(path);
    if (!bytes) {
        std::cerr << "qbtool: cannot read " << path << "\n";
        return std::nullopt;
    }
    qb::drawing::BlockDocument document;
    document.ReadAnyForm(*bytes);
    for (const auto& d : document.diagnostics)
        std::cerr << "qbtool: " << path << ": " << describe(d) << "\n";
    damaged = !document.diagnostics.empty();
    return document;
}

int convert(const std::vector<std::string>& words) {
    bool damaged = false;
    auto document = readDocument(words[1], damaged);
    if (!document) return kUsage;
    std::vector<uint8_t> bytes = document->WriteBinary();
    std::ofstream out(words[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "qbtool: cannot write " << words[2] << "\n";
        return kUsage;
    }
    return damaged ? kDamaged : kDone;
}

int printText(const std::vector<std::string>& words) {
    bool damaged = false;
    auto document = readDocument(words[1], damaged);
    if (!document) return kUsage;
    std::cout << qb::streaming::printTextForm(
        qb::streaming::readComponent(document->WriteBinary()).value());
    return damaged ? kDamaged : kDone;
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
