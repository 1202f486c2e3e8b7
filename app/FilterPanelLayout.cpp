#include "app/FilterPanelLayout.h"

#include "app/MainWindowDesign.h"
#include "common/Placement.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using namespace MainWindowDesign;

namespace {

// A space of its designed size that gives way, down to nothing, on a small screen.
QSpacerItem* designedSpace(int width)
{
    return new QSpacerItem(width, 0, QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Each colour label has its designed width, or less down to its caption's on a small screen. The
// labels keep their place while hidden, so that switching the highlighting moves nothing.
QLayout* colourLabelRow(const std::array<QLabel*, 6>& labels)
{
    auto* row = new QGridLayout;
    row->setSpacing(0);
    int column = 0;
    const auto addLabel = [row, &column](QLabel* label, int designedWidth) {
        label->setFixedHeight(ColourLabelHeight);
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
        row->addWidget(label, 0, column);
        row->addItem(designedSpace(designedWidth), 1, column);
        ++column;
    };
    for (std::size_t status = 0; status < StatusColourLabelWidths.size(); ++status)
        addLabel(labels[status], StatusColourLabelWidths[status]);
    row->setColumnMinimumWidth(column++, SelectionColourLabelGap);
    addLabel(labels.back(), SelectionColourLabelWidth);
    return row;
}

// The clear button keeps to the right of the row, which ends with the last filter edit. Captions
// wider than their designed controls widen the row into the panel's margin first, so that the
// controls above keep their places.
QLayout* highlightRow(const FilterPanelControls& controls)
{
    QWidget* clearButton = controls.clearFiltersButton;
    clearButton->setFixedSize(fittingSize(clearButton, ClearFiltersButton));

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, HighlightRowTop, 0, 0);
    row->setSpacing(0);
    row->addWidget(controls.highlightPanel);
    row->addSpacing(ClearButtonGap);
    row->addStretch();
    row->addWidget(clearButton, 0, Qt::AlignTop);
    const int widened = row->sizeHint().width() - HighlightRowWidth;
    row->addSpacerItem(designedSpace(std::max(0, FilterPanelMargins.right() - widened)));
    return row;
}

// The grid's columns: the panel's left margin, each filter's with the gap after it, and after the
// last filter's the panel's right margin, which the highlight row shares. An empty row under the
// others gives the columns their designed widths, down from which they narrow on a small screen
// as far as their controls let them.
constexpr int filterColumn(int filter)
{
    return 1 + 2 * filter;
}
constexpr int MarginColumn = filterColumn(FilterColumns - 1) + 1;
constexpr int DesignedWidthRow = 3;

void addMargin(QGridLayout* grid, int column, int designedWidth)
{
    grid->addItem(designedSpace(designedWidth), DesignedWidthRow, column);
    grid->setColumnMinimumWidth(column, FilterPanelLeastGap);
}

} // namespace

void layOutFilterPanel(QWidget* panel, const FilterPanelControls& controls)
{
    panel->setFixedHeight(FilterPanelHeight);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, FilterPanelMargins.top(), 0, FilterPanelMargins.bottom());
    grid->setSpacing(0);
    grid->setRowMinimumHeight(0, FilterCaptionHeight);
    addMargin(grid, 0, FilterPanelMargins.left());
    for (int filter = 0; filter < FilterColumns; ++filter) {
        const int column = filterColumn(filter);
        grid->addWidget(controls.captions[filter], 0, column, Qt::AlignLeft | Qt::AlignTop);
        controls.edits[filter]->setFixedHeight(FilterEdit.height());
        grid->addWidget(controls.edits[filter], 1, column);
        grid->addItem(designedSpace(FilterEdit.width()), DesignedWidthRow, column);
        grid->setColumnStretch(column, 1);
        if (column + 1 < MarginColumn)
            addMargin(grid, column + 1, FilterColumnGap);
    }
    grid->addItem(designedSpace(FilterPanelMargins.right()), DesignedWidthRow, MarginColumn);
    controls.statusFilter->setFixedHeight(StatusFilterHeight);
    grid->addWidget(controls.statusFilter, 2, filterColumn(0), 1,
                    filterColumn(1) - filterColumn(0) + 1);
    grid->addLayout(highlightRow(controls), 2, filterColumn(2), 1,
                    MarginColumn - filterColumn(2) + 1);

    // A window that is not shown yet lays out its children only when it is shown; so does a
    // panel inside the panel.
    panel->resize(FilterPanelWidth, FilterPanelHeight);
    grid->activate();
    controls.highlightPanel->layout()->activate();
}

void layOutHighlightPanel(QWidget* panel, QWidget* highlightCheck,
                          const std::array<QLabel*, 6>& colourLabels)
{
    highlightCheck->setFixedSize(fittingSize(highlightCheck, HighlightCheck));
    auto* switchAndColours = new QVBoxLayout(panel);
    switchAndColours->setContentsMargins(0, 0, 0, 0);
    switchAndColours->setSpacing(ColourLabelTop);
    switchAndColours->addWidget(highlightCheck, 0, Qt::AlignLeft);
    switchAndColours->addLayout(colourLabelRow(colourLabels));
}
