// qbtool make-sample OUT.qbp: writes the sample book that shows every feature.
#include <fstream>
#include <iostream>
#include <map>

#include "book/book_writer.h"
#include "sample_book.h"
#include "verb.h"

namespace qbtool {

namespace {
// Registrations run while static objects of other files are being initialised, in no fixed order
// between files. A static inside a function is built on first use, so the map exists whichever
// file comes first.
std::multimap<int, SampleContribution>& contributions() {
    static std::multimap<int, SampleContribution> all;
    return all;
}

int run(const Args& args) {
    if (args.positional().size() != 1) {
        std::cerr << "qbtool: make-sample needs OUT\n";
        return kUsage;
    }
    SampleBook sample;
    // The map iterates by ascending order number; contributions with equal numbers keep the order
    // in which they were registered.
    for (const auto& [order, contribute] : contributions()) contribute(sample);
    std::vector<uint8_t> bytes = qb::writeBookFile(sample.book);
    std::ofstream out(args.positional()[0], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "qbtool: cannot write " << args.positional()[0] << "\n";
        return kUsage;
    }
    return kDone;
}

QBTOOL_VERB("make-sample", "make-sample OUT.qbp", {}, run);
}  // namespace

// The result exists only so that QBTOOL_SAMPLE can initialise a static with this call.
bool registerSampleContribution(int order, SampleContribution contribution) {
    contributions().emplace(order, contribution);
    return true;
}

// Identifiers count up from 1 in call order, so adding a note shifts those of all later ones.
qb::NoteNode* SampleBook::addNote(qb::NoteNode* parent, int32_t kind, const std::u16string& name) {
    qb::NoteNode* node = book.notes.append(parent);
    node->record.NoteId = nextId_++;
    node->record.Kind = kind;
    node->record.Name = name;
    node->record.ImageIndex = kind == qb::nkNotebook ? 0 : 16;
    // A fixed value instead of the clock gives every run the same creation time.
    node->record.Created = 45000.5;
    return node;
}

}  // namespace qbtool
