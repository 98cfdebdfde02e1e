/*
 * Gathers what was tolerated during loading and gives it out as warning lines, as JSON or as an
 * exit code. The text form goes through describe, while writeJson keeps the parts as separate
 * members.
 */
#include "problems.h"

#include <iostream>

namespace qbtool {

void Problems::add(const qb::Diagnostics& list) {
    list_.insert(list_.end(), list.begin(), list.end());
}

void Problems::print(std::ostream& out) const {
    for (const auto& d : list_) out << "qbtool: warning: " << describe(d) << "\n";
}

void Problems::writeJson(JsonWriter& json) const {
    json.beginArray();
    for (const auto& d : list_) {
        json.beginObject();
        json.key("code").value(qb::errorCodeName(d.code));
        json.key("message").value(d.message);
        json.key("offset");
        // A negative offset means that no place is known. The key is still written, so the objects
        // all have the same four members.
        d.offset >= 0 ? json.value(d.offset) : json.null();
        json.key("note");
        d.noteId != qb::Diagnostic::kNoNote ? json.value(d.noteId) : json.null();
        json.endObject();
    }
    json.endArray();
}

int Problems::report(const Args& args, int done) const {
    print(std::cerr);
    // The warnings are printed in either case; --strict changes only the code, and then overrides
    // whatever `done` was.
    return !empty() && args.flag("--strict") ? kDamaged : done;
}

std::string describe(const qb::Diagnostic& d) {
    std::string where;
    if (d.noteId != qb::Diagnostic::kNoNote) where = "note " + std::to_string(d.noteId);
    // Note 7 and offset 42 give "message (note 7, at byte 42)"; the comma appears only when both
    // parts do.
    if (d.offset >= 0)
        where += (where.empty() ? "" : ", ") + std::string("at byte ") + std::to_string(d.offset);
    return where.empty() ? d.message : d.message + " (" + where + ")";
}

}  // namespace qbtool
