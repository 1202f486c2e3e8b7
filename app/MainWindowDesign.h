// The main window's designed sizes. At its designed size every control has exactly these; a
// larger window gives its extra room to the grid and the four filter edits, and a caption wider
// than its control's designed width widens the control.
#pragma once

#include <QMargins>
#include <QSize>

#include <array>

namespace MainWindowDesign {

// The window inside its frame with its menu bar, and the page control that fills it, as the
// settings file stores them.
constexpr QSize Window(933, 400);
constexpr QSize PageControl(931, 379);
// The window inside its frame, under the menu bar.
constexpr QSize Client(933, 381);

// The panel of filters under the grid: a column per filter text, its caption above its edit.
constexpr int FilterPanelHeight = 86;
constexpr QMargins FilterPanelMargins(16, 3, 17, 6);
constexpr int FilterColumns = 4;
constexpr int FilterColumnGap = 32;
// The panel's left margin and the gaps between its columns narrow down to this on a small screen.
constexpr int FilterPanelLeastGap = 4;
constexpr int FilterCaptionHeight = 16;
constexpr QSize FilterEdit(200, 21);

// Under the first two columns the status filter; under the last two the highlight switch above
// the colour labels, and the clear button at the right.
constexpr int StatusFilterHeight = 40;
constexpr int HighlightRowTop = 8;
constexpr QSize HighlightCheck(95, 17);
constexpr int ColourLabelTop = 1;
constexpr int ColourLabelHeight = 14;
constexpr std::array<int, 5> StatusColourLabelWidths{40, 40, 60, 60, 60};
constexpr int SelectionColourLabelGap = 7;
constexpr int SelectionColourLabelWidth = 58;
constexpr int ClearButtonGap = 8;
constexpr QSize ClearFiltersButton(99, 25);

// The highlight row's width under the last two filters, without the panel's margin.
constexpr int HighlightRowWidth = 2 * FilterEdit.width() + FilterColumnGap;

// The panel's width at which every filter edit has its designed width.
constexpr int FilterPanelWidth = FilterPanelMargins.left() + FilterColumns * FilterEdit.width() +
                                 (FilterColumns - 1) * FilterColumnGap + FilterPanelMargins.right();

} // namespace MainWindowDesign
