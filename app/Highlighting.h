// Colouring the request grid by status: whether it is on, the text colour of each status code,
// the background of the current row, and the grid's cell styling that applies them.
#pragma once

#include "Colors.h"

#include <QStyledItemDelegate>

// Set only by switching the highlight checkbox.
inline bool highlightingOn = false;
// Text colours of the status codes 0 to 4 and the current row's background; they stay black
// until the colours are first loaded.
inline ColorValue statusColour0 = 0;
inline ColorValue statusColour1 = 0;
inline ColorValue statusColour2 = 0;
inline ColorValue statusColour3 = 0;
inline ColorValue statusColour4 = 0;
inline ColorValue selectionColour = 0;

// While highlighting is on, a cell's text takes the colour of its request's status and the
// current row's cells the selection colour; while it is off, the grid's own look stands.
void styleGridCell(QStyleOptionViewItem& option, const QModelIndex& index);

class StatusColourDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
