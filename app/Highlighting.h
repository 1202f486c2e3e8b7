// Colouring the request grid by status: whether it is on, the text colour of each status code,
// the background of the current row, and the grid's delegate that applies them.
#pragma once

#include "common/Colors.h"

#include <QStyledItemDelegate>

#include <array>

// The highlight panel owns one; only its switch turns it on. The colours stay black until
// they are first loaded.
struct Highlighting {
    static constexpr int StatusCount = 5;

    bool on = false;
    // Text colours of the status codes 0 to 4.
    std::array<ColorValue, StatusCount> status{};
    // Background of the current row.
    ColorValue selection = 0;

    // The six colours by the place of their label: the status codes 0 to 4, then the selection.
    static constexpr int SelectionPlace = StatusCount;
    static constexpr int ColourCount = StatusCount + 1;
    ColorValue& colourAt(int place);

    // While highlighting is on, a cell's text takes the colour of its request's status and the
    // current row's cells the selection colour, its text darkened or lightened where it would not
    // read on it; while it is off, the grid's own look stands.
    void styleCell(QStyleOptionViewItem& option, const QModelIndex& index) const;
};

class StatusColourDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    StatusColourDelegate(const Highlighting& highlighting, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    const Highlighting& highlighting;
};
