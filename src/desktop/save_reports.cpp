/*
 * Remembers in a set which kinds of file are failing; a success removes the name, so tell_ runs
 * only for the first failure of a streak.
 */
#include "desktop/save_reports.h"

#include <utility>

namespace qb {

SaveReports::SaveReports(std::function<void(const QString& sentence)> tell)
    : tell_(std::move(tell)) {}

void SaveReports::report(const QString& what, const Result<int64_t>& outcome) {
    if (outcome) {
        failing_.remove(what);
        return;
    }
    if (failing_.contains(what)) return;
    failing_.insert(what);
    tell_(QString("%1 could not be saved: %2.")
              .arg(what, QString::fromStdString(outcome.error().detail())));
}

}  // namespace qb
