// Which of the server's errors a retry at once will not mend, told by their SQLSTATE: a lock
// another connection holds, missing rights, a missing table or column; at login a refused
// password, a missing database, a refused certificate.
#pragma once

#include "store/StoreRefusal.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The refusal a failed statement's SQLSTATE stands for; nothing for any other error.
std::optional<StoreRefusal> statementRefusal(const QByteArray& sqlState);
// The refusal a failed connection's message tells of, its server error written with its
// SQLSTATE ("FATAL:  28P01: ..."); nothing when the server was not reached or may let the
// program in later (starting up, too many connections, the database closed for a while).
std::optional<StoreRefusal> loginRefusal(const QString& verboseMessage);
