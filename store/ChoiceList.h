// The editor's drop-down lists, each offering the texts already stored in one column.
#pragma once

enum class ChoiceList { Customers, Suppliers, Currencies };
