#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <chrono>

#include "platform/hand_over_message.h"

class QLocalServer;
class QLocalSocket;

namespace qb {

// What the hand-over does, for a person (or a test) watching: enable "qb.handover.info".
Q_DECLARE_LOGGING_CATEGORY(lcHandOver)

// The single-instance name of a program: its file name without folder, lower-cased
// (letters A-Z only), followed by ".mutex".
QString instanceMutexName(const QString& programPath);

// One reader per program name and user, and the signal a second start gives the running
// one. The guard is a lock file held for the whole run, so the system lets it go when the
// reader ends, also when it crashes; the signal travels over a local socket beside it.
// Both sit in `folder` (meant to be the user's private runtime folder), named after the
// mutex name and the user id. Only peers of the same user are heard or signalled, and
// only a whole hand-over message of ours is heard: anything else is dropped unread.
class InstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class Role {
        First,      // this process holds the guard
        Second,     // another reader of the same name and user holds it
        Unguarded,  // no private folder or lock file to be had: runs on its own
    };

    // Takes the guard when it is free.
    InstanceGuard(const QString& folder, const QString& mutexName, QObject* parent = nullptr);
    ~InstanceGuard() override;

    Role role() const { return role_; }
    QString socketPath() const { return socketPath_; }

    // Second start: hands `handOver` to the running reader. Never waits for an answer;
    // gives up once `budget` has passed (a reader still starting may not serve yet). True
    // when the message went to a peer of this user.
    bool signalRunningReader(const HandOver& handOver, std::chrono::milliseconds budget);

    // First start: serves the signal; a socket left by a reader that crashed is replaced.
    // False when it cannot listen (the reader then runs without hand-over).
    bool serve();

signals:
    // A peer of this user handed this over.
    void handOverArrived(const qb::HandOver& handOver);

private:
    void admit(QLocalSocket* peer);

    Role role_ = Role::Unguarded;
    int lockFile_ = -1;
    QString socketPath_;
    QLocalServer* server_ = nullptr;
};

}  // namespace qb
