// Status highlighting: loading the six colours from the stored values, the highlight switch,
// choosing a colour with a label, and painting the grid's cells.
#include "Highlighting.h"
#include "MainWindow.h"

#include "ClickableLabel.h"
#include "Dialogs.h"
#include "RequestModel.h"
#include "SettingsKeys.h"
#include "XmlSessions.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ColoursUnreadable = u"Ошибка чтения цветов!"_s;
const QString RefreshFailed = u"Ошибка обновления списка!"_s;

std::optional<ColorValue> statusColour(const QVariant& status)
{
    if (!status.isValid())
        return std::nullopt;
    switch (status.toLongLong()) {
    case 0:
        return statusColour0;
    case 1:
        return statusColour1;
    case 2:
        return statusColour2;
    case 3:
        return statusColour3;
    case 4:
        return statusColour4;
    default:
        return std::nullopt;
    }
}

void paintCaption(QLabel* label, ColorValue colour)
{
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
    label->setAutoFillBackground(true);
}

} // namespace

void styleGridCell(QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!highlightingOn)
        return;
    if (option.state.testFlag(QStyle::State_Selected)) {
        const QColor selection = toQColor(selectionColour, option.palette);
        if (selection.isValid())
            option.palette.setColor(QPalette::Highlight, selection);
    }
    const std::optional<ColorValue> status = statusColour(index.data(RequestModel::StatusRole));
    const QColor text = status ? toQColor(*status, option.palette) : QColor();
    if (text.isValid()) {
        option.palette.setColor(QPalette::Text, text);
        option.palette.setColor(QPalette::HighlightedText, text);
    }
}

void StatusColourDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    styleGridCell(*option, index);
}

// Before the first load the status labels show the colours of the stored values' defaults.
void MainWindow::buildColourLabels()
{
    const QList<std::pair<ClickableLabel*, QString>> statusLabels{
        {statusColourLabels[0], SettingsKeys::StatusColour0},
        {statusColourLabels[1], SettingsKeys::StatusColour1},
        {statusColourLabels[2], SettingsKeys::StatusColour2},
        {statusColourLabels[3], SettingsKeys::StatusColour3},
        {statusColourLabels[4], SettingsKeys::StatusColour4}};
    for (const auto& [label, storedName] : statusLabels) {
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(u"Нажмите для выбора цвета"_s);
        paintBackground(label, colorFromText(u"clCaptionText"_s).value_or(0));
        paintCaption(label, colorFromText(sessionSettings->storedValue(storedName)).value_or(0));
    }
    for (ClickableLabel* label :
         {statusColourLabels[0], statusColourLabels[1], statusColourLabels[2],
          statusColourLabels[3], statusColourLabels[4], selectionColourLabel})
        label->setCursor(Qt::PointingHandCursor);
    for (int slot = 0; slot < QColorDialog::customCount(); ++slot)
        QColorDialog::setCustomColor(slot, toQColor(plainColors().value(slot), palette()));
}

bool MainWindow::loadColours()
{
    const QList<std::pair<QString, ColorValue*>> colours{
        {SettingsKeys::StatusColour0, &statusColour0},
        {SettingsKeys::StatusColour1, &statusColour1},
        {SettingsKeys::StatusColour2, &statusColour2},
        {SettingsKeys::StatusColour3, &statusColour3},
        {SettingsKeys::StatusColour4, &statusColour4},
        {SettingsKeys::SelectionColour, &selectionColour}};
    for (const auto& [storedName, variable] : colours) {
        const std::optional<ColorValue> colour =
            colorFromText(sessionSettings->storedValue(storedName));
        if (!colour)
            return false;
        *variable = *colour;
    }
    paintCaption(statusColourLabels[0], statusColour0);
    paintCaption(statusColourLabels[1], statusColour1);
    paintCaption(statusColourLabels[2], statusColour2);
    paintCaption(statusColourLabels[3], statusColour3);
    paintCaption(statusColourLabels[4], statusColour4);
    paintCaption(selectionColourLabel, statusColour0);
    paintBackground(selectionColourLabel, selectionColour);
    return true;
}

void MainWindow::highlightToggled()
{
    if (!loadColours())
        Dialogs::current().message(ColoursUnreadable);
    highlightingOn = highlightCheck->isChecked();
    for (QLabel* label : {statusColourLabels[0], statusColourLabels[1], statusColourLabels[2],
                          statusColourLabels[3], statusColourLabels[4], selectionColourLabel})
        label->setVisible(highlightingOn);
    grid->viewport()->update();
    if (!refreshList())
        Dialogs::current().message(RefreshFailed);
}

// A cancelled dialog writes the colour back as it was, so the stored text always names the
// colour in use.
void MainWindow::chooseColour(ColorValue& colour, const QString& storedName)
{
    const std::optional<QColor> chosen =
        Dialogs::current().chooseColor(toQColor(colour, palette()));
    if (chosen)
        colour = colorValueOf(*chosen);
    sessionSettings->setStoredValue(storedName, colorToText(colour));
    if (!loadColours())
        Dialogs::current().message(ColoursUnreadable);
    grid->viewport()->update();
    if (!refreshList())
        Dialogs::current().message(RefreshFailed);
}

void MainWindow::statusColour0Clicked()
{
    chooseColour(statusColour0, SettingsKeys::StatusColour0);
}

void MainWindow::statusColour1Clicked()
{
    chooseColour(statusColour1, SettingsKeys::StatusColour1);
}

void MainWindow::statusColour2Clicked()
{
    chooseColour(statusColour2, SettingsKeys::StatusColour2);
}

void MainWindow::statusColour3Clicked()
{
    chooseColour(statusColour3, SettingsKeys::StatusColour3);
}

void MainWindow::statusColour4Clicked()
{
    chooseColour(statusColour4, SettingsKeys::StatusColour4);
}

void MainWindow::selectionColourClicked()
{
    chooseColour(selectionColour, SettingsKeys::SelectionColour);
}
