// The filter panel's layout: a column per filter text with its caption above its edit, the status
// filter under the first two columns, the highlight panel under the last two with the clear button
// at the right. The columns share the panel's width equally. And the highlight panel's layout:
// the highlight switch above the colour labels.
#pragma once

#include <array>

class QLabel;
class QLineEdit;
class QWidget;

struct FilterPanelControls {
    std::array<QLabel*, 4> captions;
    std::array<QLineEdit*, 4> edits;
    QWidget* statusFilter;
    // Laid out with layOutHighlightPanel.
    QWidget* highlightPanel;
    QWidget* clearFiltersButton;
};

// Gives the controls their designed sizes (wider where a caption needs it), lays them out in
// the panel, and places them at once for the panel's designed width.
void layOutFilterPanel(QWidget* panel, const FilterPanelControls& controls);

// Without margins, so that the switch and the labels (the five status colours, then the
// selection colour) keep the places they have in the filter panel.
void layOutHighlightPanel(QWidget* panel, QWidget* highlightCheck,
                          const std::array<QLabel*, 6>& colourLabels);
