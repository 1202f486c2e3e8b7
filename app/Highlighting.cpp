// Painting the grid's cells in the colours of their requests' statuses.
#include "app/Highlighting.h"

#include "app/list/RequestListModel.h"
#include "common/Contrast.h"

namespace {

// Gives no colour for a missing status or a code outside 0 to 4, so 5, the selection's place,
// never passes for a status.
std::optional<ColorValue> statusColour(const Highlighting& highlighting, const QVariant& status)
{
    if (!status.isValid())
        return std::nullopt;
    const qint64 code = status.toLongLong();
    if (code < 0 || code >= Highlighting::StatusCount)
        return std::nullopt;
    return highlighting.status.at(code);
}

} // namespace

// Returns a reference that callers assign through; at() throws for a place outside 0 to 5.
ColorValue& Highlighting::colourAt(int place)
{
    return place == SelectionPlace ? selection : status.at(place);
}

void Highlighting::styleCell(QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!on)
        return;
    // Must come before the text colour, which is checked against the Highlight entry set here.
    if (option.state.testFlag(QStyle::State_Selected)) {
        const QColor shown = toQColor(selection, option.palette);
        if (shown.isValid())
            option.palette.setColor(QPalette::Highlight, shown);
    }
    const std::optional<ColorValue> colour =
        statusColour(*this, index.data(RequestListModel::StatusRole));
    // An invalid QColor covers both a cell without a known status and a colour that cannot be
    // shown; either leaves the text entries alone.
    const QColor text = colour ? toQColor(*colour, option.palette) : QColor();
    if (text.isValid()) {
        option.palette.setColor(QPalette::Text, text);
        // Only the current row's text may change, and only as far as it must to read on the
        // selection.
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        option.palette.setColor(
            QPalette::HighlightedText,
            selected ? readableOn(text, option.palette.color(QPalette::Highlight)) : text);
    }
}

// Keeps a reference, so later colour changes show at the next paint and the Highlighting must
// outlive the delegate.
StatusColourDelegate::StatusColourDelegate(const Highlighting& highlighting, QObject* parent)
    : QStyledItemDelegate(parent), highlighting(highlighting)
{
}

void StatusColourDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const
{
    // Goes first because it fills the option from the model and could overwrite the colours set
    // after it.
    QStyledItemDelegate::initStyleOption(option, index);
    highlighting.styleCell(*option, index);
}
