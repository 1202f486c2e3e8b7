#include "store/server/ServerRefusals.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<StoreRefusal> refusalOf(const QByteArray& sqlState)
{
    if (sqlState == "55P03")
        return StoreRefusal::LockedElsewhere;
    if (sqlState == "42501")
        return StoreRefusal::NoRights;
    if (sqlState == "42P01" || sqlState == "42703")
        return StoreRefusal::TableMissing;
    if (sqlState == "28P01" || sqlState == "28000")
        return StoreRefusal::LoginRefused;
    if (sqlState == "3D000")
        return StoreRefusal::DatabaseMissing;
    return std::nullopt;
}

// libpq's own words for a certificate it refused or could not use carry no SQLSTATE; nor does
// the server's refusal of a client certificate tell more than a refused login.
bool mentionsCertificate(const QString& message)
{
    return message.contains(u"certificate"_s, Qt::CaseInsensitive) ||
           message.contains(u"сертификат"_s, Qt::CaseInsensitive);
}

QByteArray sqlStateIn(const QString& verboseMessage)
{
    // "FATAL:  28P01: ": every SQLSTATE holds a digit, which tells it from a severity.
    static const QRegularExpression severityAndState(u":\\s+((?=[A-Z]*[0-9])[0-9A-Z]{5}):\\s"_s);
    return severityAndState.match(verboseMessage).captured(1).toLatin1();
}

} // namespace

std::optional<StoreRefusal> statementRefusal(const QByteArray& sqlState)
{
    const std::optional<StoreRefusal> refusal = refusalOf(sqlState);
    if (refusal == StoreRefusal::LoginRefused || refusal == StoreRefusal::DatabaseMissing)
        return std::nullopt;
    return refusal;
}

std::optional<StoreRefusal> loginRefusal(const QString& verboseMessage)
{
    if (mentionsCertificate(verboseMessage))
        return StoreRefusal::CertificateRefused;
    const std::optional<StoreRefusal> refusal = refusalOf(sqlStateIn(verboseMessage));
    // No right to connect to the database is a login the administrator has to allow.
    if (refusal == StoreRefusal::NoRights)
        return StoreRefusal::LoginRefused;
    if (refusal == StoreRefusal::LockedElsewhere || refusal == StoreRefusal::TableMissing)
        return std::nullopt;
    return refusal;
}
