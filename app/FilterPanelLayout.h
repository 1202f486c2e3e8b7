// The filter panel's layout: a column per filter text with its caption above its edit, the status
// filter under the first two columns, the highlight switch and colour labels under the last two
// with the clear button at the right. The columns share the panel's width equally.
#pragma once

#include <array>

class QLabel;
class QLineEdit;
class QWidget;

struct FilterPanelControls {
    std::array<QLabel*, 4> captions;
    std::array<QLineEdit*, 4> edits;
    QWidget* statusFilter;
    QWidget* highlightCheck;
    // The five status colours, then the selection colour.
    std::array<QLabel*, 6> colourLabels;
    QWidget* clearFiltersButton;
};

// Gives the controls their designed sizes (wider where a caption needs it), lays them out in
// the panel, and places them at once for the panel's designed width.
void layOutFilterPanel(QWidget* panel, const FilterPanelControls& controls);
