// Why the log refused the program something that trying again at once will not mend: another
// connection holds a lock, or the server denies the program the table or the login. The store
// stops asking for a while and tells once; the application words it.
#pragma once

#include "store/DbError.h"

enum class StoreRefusal {
    LockedElsewhere,    // another connection holds a lock on the table
    NoRights,           // the program's login may not read or change the table
    TableMissing,       // the table, or one of its columns, is not on the server
    LoginRefused,       // the server refused the login: a wrong password or user
    DatabaseMissing,    // the server has no such database
    CertificateRefused, // the secure connection was refused over a certificate
};

// Thrown instead of a plain DbError when the log refused for such a cause, or while the store
// waits before it asks again.
class StoreRefused : public DbError
{
public:
    StoreRefused(StoreRefusal refusal, const QString& text) : DbError(text), m_refusal(refusal) {}
    StoreRefusal refusal() const { return m_refusal; }

private:
    StoreRefusal m_refusal;
};
