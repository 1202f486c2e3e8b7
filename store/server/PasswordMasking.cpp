#include "store/server/PasswordMasking.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// "user:secret@host": the text between the user's colon and the '@'. libpq takes the first '@',
// a hand-written URI may mean the last: both are kept.
QStringList passwordsInUserPart(const QString& connectionText)
{
    static const QRegularExpression scheme(u"^\\s*postgres(ql)?://"_s,
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = scheme.match(connectionText);
    if (!match.hasMatch())
        return {};
    const QString rest = connectionText.mid(match.capturedEnd());
    const qsizetype colon = rest.indexOf(u':');
    QStringList found;
    for (const qsizetype at : {rest.indexOf(u'@'), rest.lastIndexOf(u'@')}) {
        if (colon >= 0 && at > colon)
            found.append(rest.mid(colon + 1, at - colon - 1));
    }
    return found;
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
