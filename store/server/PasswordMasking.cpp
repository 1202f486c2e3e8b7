#include "store/server/PasswordMasking.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// "user:secret@host": the text between the user's colon and the '@'. libpq takes the first '@',
// a hand-written URI may mean the last: the whole text up to the last, and each piece of it.
QStringList passwordsInUserPart(const QString& connectionText)
{
    static const QRegularExpression scheme(u"^\\s*postgres(ql)?://"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = scheme.match(connectionText);
    if (!match.hasMatch())
        return {};
    const QString rest = connectionText.mid(match.capturedEnd());
    const qsizetype colon = rest.indexOf(u':');
    const qsizetype lastAt = rest.lastIndexOf(u'@');
    if (colon < 0 || lastAt < colon)
        return {};
    // libpq's messages may quote what follows the first '@' as the host: every piece between
    // the '@'s is a part of the password.
    const QString whole = rest.mid(colon + 1, lastAt - colon - 1);
    return QStringList{whole} + whole.split(u'@');
}

// "password=secret" as a URI parameter or a keyword, quoted or not.
QStringList passwordsByKeyword(const QString& connectionText)
{
    static const QRegularExpression keyword(
        u"password\\s*=\\s*(?:'((?:[^'\\\\]|\\\\.)*)'?|([^&\\s]+))"_s,
        QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const QRegularExpressionMatch& match : keyword.globalMatch(connectionText)) {
        found.append(match.captured(1));
        found.append(match.captured(2));
    }
    return found;
}

} // namespace

QStringList passwordsIn(const QString& connectionText)
{
    QStringList found = passwordsInUserPart(connectionText) + passwordsByKeyword(connectionText);
    for (const QString& password : QStringList(found))
        found.append(QString::fromUtf8(QByteArray::fromPercentEncoding(password.toUtf8())));
    found.removeAll(QString());
    found.removeDuplicates();
    return found;
}

QString maskedMessage(QString message, const QStringList& secrets)
{
    QStringList longestFirst = secrets;
    std::sort(longestFirst.begin(), longestFirst.end(),
              [](const QString& one, const QString& other) { return one.size() > other.size(); });
    for (const QString& secret : longestFirst)
        message.replace(secret, u"***"_s);
    return message;
}
