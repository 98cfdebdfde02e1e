#pragma once

#include <QSet>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/result.h"

namespace qb {

// Tells the person of saves that failed, without a dialog of its own: `tell` gets one
// sentence, "Your bookmarks could not be saved: the disk is full." A kind of file that
// keeps failing is told of once, until one of its saves succeeds again, so that a full
// disk does not bring a message at every bookmark or page turned.
class SaveReports {
public:
    explicit SaveReports(std::function<void(const QString& sentence)> tell);

    // `what` names the file for a person: "Your bookmarks", "Your settings".
    void report(const QString& what, const Result<int64_t>& outcome);

private:
    std::function<void(const QString&)> tell_;
    QSet<QString> failing_;
};

}  // namespace qb
