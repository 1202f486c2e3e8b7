// The sale price worked out from the purchase price by a markup, in exact decimal arithmetic
// on whole kopecks (cents), so that 16.90 at 15 % is 19.44 and not 19.43.
#pragma once

#include "common/Numbers.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// A price of at most two decimals as a count of cents, rounded half up beyond that (on the
// shortest decimal that reads back as the price). A price with no count of cents that fits a
// qint64 (infinite, NaN or beyond ±9.2e16) gives 0.
qint64 centsOf(double price);

// Whether a typed number has a digit other than 0 after the second decimal: a price that would
// have to be rounded to be stored in cents.
bool hasFractionOfACent(const DecimalNumber& number);

// price × (1 + percent / 100), rounded to cents with a half rounded up (away from zero); nothing
// when the product cannot be formed (an overflow). The result may be negative or beyond any
// price field's range: the field limits it.
std::optional<qint64> markedUpCents(qint64 priceCents, const DecimalNumber& percent);

// A price as a decimal text with a point and exactly two decimals ("12.50"), the form in which
// a price is written to the request file whatever the regional settings.
QString pointText(qint64 cents);
