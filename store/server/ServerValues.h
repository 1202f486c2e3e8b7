// The values of a server's result as the program reads a request's values, and the values the
// program writes as the texts a server statement takes.
#pragma once

#include "store/search/IndexedRow.h"
#include "store/values/FieldValue.h"
#include "store/values/StoredValue.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

struct pg_result;

// The value at a row and column of a result in text form, read by the column's type; its text
// stays valid while the result lives.
FieldValue serverFieldValue(const pg_result* result, int row, int column, FieldType type);
// The same value as a write takes it back: a number as a number, a text or a date as its text.
StoredValue serverStoredValue(const pg_result* result, int row, int column, FieldType type);
// A value's text, or nothing for NULL, as the file's LIKE reads the same value: for a search
// key's text and for a bigint status the server writes out what SQLite does.
LikeValue serverLikeValue(std::optional<QByteArrayView> text);
// A request's key from its text. Throws ServerError when it is no number.
qint64 serverKey(std::optional<QByteArrayView> text);
// A stored value as a statement's parameter text; NULL as a null QByteArray.
QByteArray serverParameter(const StoredValue& value);
