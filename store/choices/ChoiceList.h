// The drop-down lists of the editor, each offering the texts already stored in its column.
#pragma once

#include <array>

enum class ChoiceList { Customers, Suppliers, Currencies };

inline constexpr std::array<ChoiceList, 3> AllChoiceLists{
    ChoiceList::Customers, ChoiceList::Suppliers, ChoiceList::Currencies};
