// Keeps passwords out of what the program shows: the texts a connection text could carry as a
// password, which are then blotted out of every message about the connection.
#pragma once

#include <QString>
#include <QStringList>

// Each password the connection text holds, as written and percent-decoded: in a URI's user part
// ("postgresql://user:secret@host"), as a "password" parameter of a URI or as a "password="
// keyword. Found in a text libpq would refuse as well, since its error may quote it.
QStringList passwordsIn(const QString& connectionText);

// The message with every occurrence of each secret replaced by "***".
QString maskedMessage(QString message, const QStringList& secrets);
