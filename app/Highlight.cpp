// Status highlighting: loading the six colours from the stored values, the highlight switch,
// choosing a colour with a label, and painting the grid's cells.
#include "app/Highlighting.h"
#include "app/MainWindow.h"

#include "app/RequestGrid.h"
#include "app/RequestListModel.h"
#include "app/SettingsKeys.h"
#include "app/XmlSessions.h"
#include "common/ClickableLabel.h"
#include "common/Contrast.h"
#include "common/Dialogs.h"

#include <QCheckBox>
#include <QColorDialog>

using namespace Qt::Literals::StringLiterals;

namespace {

QString coloursUnreadable()
{
    return MainWindow::tr("Ошибка чтения цветов!");
}

QString refreshFailed()
{
    return MainWindow::tr("Ошибка обновления списка!");
}

// Gives no colour for a missing status or a code outside 0 to 4, and the caller then leaves the
// cell's text as it was. Code 4 gives the fifth colour; code 5, though it is the selection's
// place, gives none.
std::optional<ColorValue> statusColour(const Highlighting& highlighting, const QVariant& status)
{
    if (!status.isValid())
        return std::nullopt;
    const qint64 code = status.toLongLong();
    if (code < 0 || code >= Highlighting::StatusCount)
        return std::nullopt;
    return highlighting.status.at(code);
}

// The name of the stored value that keeps the colour at a label's place.
QString storedNameOfColour(int place)
{
    // The order must match colourLabels() and Highlighting::colourAt(), since one place number
    // picks the label, the stored name and the colour. A place outside 0 to 5 makes at() throw.
    const std::array<QString, Highlighting::ColourCount> storedNames{
        SettingsKeys::StatusColour0, SettingsKeys::StatusColour1, SettingsKeys::StatusColour2,
        SettingsKeys::StatusColour3, SettingsKeys::StatusColour4, SettingsKeys::SelectionColour};
    return storedNames.at(place);
}

void paintCaption(QLabel* label, ColorValue colour)
{
    // This is a copy of the label's palette, so the new colour takes effect only with setPalette
    // below. A colour that gives no valid QColor leaves the entry as it was.
    QPalette palette = label->palette();
    const QColor shown = toQColor(colour, palette);
    if (shown.isValid())
        palette.setColor(QPalette::WindowText, shown);
    label->setPalette(palette);
}

void paintBackground(QLabel* label, ColorValue colour)
{
    QPalette palette = label->palette();
    const QColor shown = toQColor(colour, palette);
    if (shown.isValid())
        palette.setColor(QPalette::Window, shown);
    label->setPalette(palette);
    // Without this the label would not fill its own background, and the Window colour set above
    // would not show.
    label->setAutoFillBackground(true);
}

} // namespace

// Returns a reference so that loading and choosing write straight into the colours the delegate
// reads. Place 5 is the selection; 0 to 4 index the statuses, and at() throws for others.
ColorValue& Highlighting::colourAt(int place)
{
    return place == SelectionPlace ? selection : status.at(place);
}

void Highlighting::styleCell(QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!on)
        return;
    // The selection colour goes into the palette first, because the text colour further down is
    // checked against the Highlight entry as it stands by then.
    if (option.state.testFlag(QStyle::State_Selected)) {
        const QColor shown = toQColor(selection, option.palette);
        if (shown.isValid())
            option.palette.setColor(QPalette::Highlight, shown);
    }
    const std::optional<ColorValue> colour =
        statusColour(*this, index.data(RequestListModel::StatusRole));
    // An invalid QColor stands for "no colour" here, so a cell without a known status and a colour
    // that cannot be shown take the same way out.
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

// Keeps a reference, not a copy: a colour changed later shows at the next paint, and the
// Highlighting must outlive the delegate.
StatusColourDelegate::StatusColourDelegate(const Highlighting& highlighting, QObject* parent)
    : QStyledItemDelegate(parent), highlighting(highlighting)
{
}

void StatusColourDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const
{
    // The base class goes first, as it fills the option from the model, including a text colour if
    // the model gives one, which would overwrite the status colour.
    QStyledItemDelegate::initStyleOption(option, index);
    highlighting.styleCell(*option, index);
}

// Before the first load the status labels show the colours of the stored values' defaults.
void MainWindow::buildColourLabels()
{
    for (int status = 0; status < Highlighting::StatusCount; ++status) {
        ClickableLabel* label = statusColourLabels.at(status);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(tr("Нажмите для выбора цвета"));
        paintBackground(label, colorFromText(u"clCaptionText"_s).value_or(0));
        paintCaption(
            label,
            colorFromText(sessionSettings->storedValue(storedNameOfColour(status))).value_or(0));
    }
    for (ClickableLabel* label : colourLabels())
        label->setCursor(Qt::PointingHandCursor);
    // Slots beyond the last plain colour get the default value that value() returns.
    for (int slot = 0; slot < QColorDialog::customCount(); ++slot)
        QColorDialog::setCustomColor(slot, toQColor(plainColors().value(slot), palette()));
}

std::array<ClickableLabel*, Highlighting::ColourCount> MainWindow::colourLabels() const
{
    return {statusColourLabels[0], statusColourLabels[1], statusColourLabels[2],
            statusColourLabels[3], statusColourLabels[4], selectionColourLabel};
}

// Takes the colours over one at a time. If place 3 cannot be read, places 0 to 2 already hold new
// colours, 3 to 5 keep their old ones, and no label is repainted.
bool MainWindow::loadColours()
{
    for (int place = 0; place < Highlighting::ColourCount; ++place) {
        const std::optional<ColorValue> colour =
            colorFromText(sessionSettings->storedValue(storedNameOfColour(place)));
        if (!colour)
            return false;
        m_highlighting.colourAt(place) = *colour;
    }
    for (int status = 0; status < Highlighting::StatusCount; ++status)
        paintCaption(statusColourLabels.at(status), m_highlighting.status.at(status));
    // The selection label previews a selected row: the text colour of status 0 on the selection
    // background.
    paintCaption(selectionColourLabel, m_highlighting.status[0]);
    paintBackground(selectionColourLabel, m_highlighting.selection);
    return true;
}

void MainWindow::highlightToggled()
{
    // A failed load is only reported. The switch still takes effect, with whatever colours
    // m_highlighting holds by then.
    if (!loadColours())
        Dialogs::current().message(coloursUnreadable());
    m_highlighting.on = highlightCheck->isChecked();
    for (QLabel* label : colourLabels())
        label->setVisible(m_highlighting.on);
    grid->viewport()->update();
    if (!grid->refresh())
        Dialogs::current().message(refreshFailed());
}

// A cancelled dialog writes the colour back as it was, so the stored text always names the
// colour in use.
void MainWindow::chooseColour(int place)
{
    // A reference into m_highlighting, so the choice changes the colour in use before it is
    // stored.
    ColorValue& colour = m_highlighting.colourAt(place);
    const std::optional<QColor> chosen =
        Dialogs::current().chooseColor(toQColor(colour, palette()));
    if (chosen)
        colour = colorValueOf(*chosen);
    sessionSettings->setStoredValue(storedNameOfColour(place), colorToText(colour));
    // Reading back what was just stored also repaints the labels, so the chosen colour appears on
    // its own label, and on the selection label too if it was status 0 or the selection.
    if (!loadColours())
        Dialogs::current().message(coloursUnreadable());
    grid->viewport()->update();
    if (!grid->refresh())
        Dialogs::current().message(refreshFailed());
}
