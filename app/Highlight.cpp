// Status highlighting: loading the six colours from the stored values, the highlight switch,
// choosing a colour with a label, and painting the grid's cells.
#include "Highlighting.h"
#include "TFmMain.h"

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
        return Color0;
    case 1:
        return Color1;
    case 2:
        return Color2;
    case 3:
        return Color3;
    case 4:
        return Color4;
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

void GridListsDrawColumnCell(QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!HighlightOn)
        return;
    if (option.state.testFlag(QStyle::State_Selected)) {
        const QColor selection = toQColor(ColorSel, option.palette);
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
    GridListsDrawColumnCell(*option, index);
}

// Before the first load the status labels show the colours of the stored values' defaults.
void TFmMain::buildColourLabels()
{
    const QList<std::pair<ClickableLabel*, QString>> statusLabels{
        {l0, SettingsKeys::StatusColour0},
        {l1, SettingsKeys::StatusColour1},
        {l2, SettingsKeys::StatusColour2},
        {l3, SettingsKeys::StatusColour3},
        {l4, SettingsKeys::StatusColour4}};
    for (const auto& [label, storedName] : statusLabels) {
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(u"Нажмите для выбора цвета"_s);
        paintBackground(label, colorFromText(u"clCaptionText"_s).value_or(0));
        paintCaption(label, colorFromText(xmlsessions->storedValue(storedName)).value_or(0));
    }
    for (ClickableLabel* label : {l0, l1, l2, l3, l4, ls})
        label->setCursor(Qt::PointingHandCursor);
    for (int slot = 0; slot < QColorDialog::customCount(); ++slot)
        QColorDialog::setCustomColor(slot, toQColor(plainColors().value(slot), palette()));
}

bool TFmMain::LoadColors()
{
    const QList<std::pair<QString, ColorValue*>> colours{
        {SettingsKeys::StatusColour0, &Color0}, {SettingsKeys::StatusColour1, &Color1},
        {SettingsKeys::StatusColour2, &Color2}, {SettingsKeys::StatusColour3, &Color3},
        {SettingsKeys::StatusColour4, &Color4}, {SettingsKeys::SelectionColour, &ColorSel}};
    for (const auto& [storedName, variable] : colours) {
        const std::optional<ColorValue> colour =
            colorFromText(xmlsessions->storedValue(storedName));
        if (!colour)
            return false;
        *variable = *colour;
    }
    paintCaption(l0, Color0);
    paintCaption(l1, Color1);
    paintCaption(l2, Color2);
    paintCaption(l3, Color3);
    paintCaption(l4, Color4);
    paintCaption(ls, Color0);
    paintBackground(ls, ColorSel);
    return true;
}

void TFmMain::cbxPodsvetChange()
{
    if (!LoadColors())
        Dialogs::current().message(ColoursUnreadable);
    HighlightOn = cbxPodsvet->isChecked();
    for (QLabel* label : {l0, l1, l2, l3, l4, ls})
        label->setVisible(HighlightOn);
    GridLists->viewport()->update();
    if (!RefreshList())
        Dialogs::current().message(RefreshFailed);
}

// A cancelled dialog writes the colour back as it was, so the stored text always names the
// colour in use.
void TFmMain::chooseColour(ColorValue& colour, const QString& storedName)
{
    const std::optional<QColor> chosen =
        Dialogs::current().chooseColor(toQColor(colour, palette()));
    if (chosen)
        colour = colorValueOf(*chosen);
    xmlsessions->setStoredValue(storedName, colorToText(colour));
    if (!LoadColors())
        Dialogs::current().message(ColoursUnreadable);
    GridLists->viewport()->update();
    if (!RefreshList())
        Dialogs::current().message(RefreshFailed);
}

void TFmMain::l0Click()
{
    chooseColour(Color0, SettingsKeys::StatusColour0);
}

void TFmMain::l1Click()
{
    chooseColour(Color1, SettingsKeys::StatusColour1);
}

void TFmMain::l2Click()
{
    chooseColour(Color2, SettingsKeys::StatusColour2);
}

void TFmMain::l3Click()
{
    chooseColour(Color3, SettingsKeys::StatusColour3);
}

void TFmMain::l4Click()
{
    chooseColour(Color4, SettingsKeys::StatusColour4);
}

void TFmMain::lsClick()
{
    chooseColour(ColorSel, SettingsKeys::SelectionColour);
}
