#pragma once

#include <cstdint>
#include <string>

#include "book/book.h"

// The sample book grows with every part of the reader: each part adds its notes in a
// file of its own, registered with QBTOOL_SAMPLE and run in order.
namespace qbtool {

class SampleBook {
public:
    qb::Book book;

    // Adds a note under `parent` (nullptr: top level) with the next free identifier.
    qb::NoteNode* addNote(qb::NoteNode* parent, int32_t kind, const std::u16string& name);

private:
    int32_t nextId_ = 1;
};

using SampleContribution = void (*)(SampleBook&);
bool registerSampleContribution(int order, SampleContribution contribution);

}  // namespace qbtool

#define QBTOOL_SAMPLE(order, fn)                                        \
    static const bool QBTOOL_CONCAT(qbtoolSampleRegistered, __LINE__) = \
        ::qbtool::registerSampleContribution(order, fn)
