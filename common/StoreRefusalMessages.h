// The words for a refusal of the request log: the store says why it refused, the program tells
// the user what it means and what to do.
#pragma once

#include "store/StoreRefusal.h"

#include <QString>

QString storeRefusalMessage(StoreRefusal refusal);
