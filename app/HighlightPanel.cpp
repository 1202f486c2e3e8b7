/*
 * Runs the highlight switch and its six colour labels, and keeps the Highlighting that the grid's
 * cells are painted from. A place number from 0 to 5 ties together a label, its stored value and
 * its colour. Both the switch and a click on a label end in loadColours, which reads the stored
 * texts into m_highlighting and repaints the labels, and then in highlightingChanged. The
 * constructor registers the stored values before it builds the labels, which read them.
 */
#include "app/HighlightPanel.h"

#include "app/FilterPanelLayout.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/XmlSessions.h"
#include "common/ClickableLabel.h"
#include "common/Dialogs.h"
#include "common/ErrorGuard.h"
#include "common/Placement.h"

#include <QCheckBox>
#include <QColorDialog>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QString coloursUnreadable()
{
    return HighlightPanel::tr("Ошибка чтения цветов!");
}

struct StoredColour {
    QString name;
    QString defaultText;
};

// The stored value that keeps the colour at a label's place.
StoredColour storedColour(int place)
{
    // The order must match colourLabels and Highlighting::colourAt(), with the selection last. A
    // place outside 0 to 5 makes at() throw.
    const std::array<StoredColour, Highlighting::ColourCount> stored{{
        {SettingsKeys::StatusColour0, SettingsKeys::DefaultStatusColour0},
        {SettingsKeys::StatusColour1, SettingsKeys::DefaultStatusColour1},
        {SettingsKeys::StatusColour2, SettingsKeys::DefaultStatusColour2},
        {SettingsKeys::StatusColour3, SettingsKeys::DefaultStatusColour3},
        {SettingsKeys::StatusColour4, SettingsKeys::DefaultStatusColour4},
        {SettingsKeys::SelectionColour, SettingsKeys::DefaultSelectionColour},
    }};
    return stored.at(place);
}

ClickableLabel* colourLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = named(new ClickableLabel(caption, parent), name);
    // Labels start hidden to agree with the unchecked switch; switchToggled shows them.
    label->hide();
    return label;
}

// Changes one role in a copy of the label's palette and sets it back. A colour that gives no valid
// QColor leaves that role as it was.
void paint(QLabel* label, QPalette::ColorRole role, ColorValue colour)
{
    QPalette palette = label->palette();
    const QColor shown = toQColor(colour, palette);
    if (shown.isValid())
        palette.setColor(role, shown);
    label->setPalette(palette);
}

void paintCaption(QLabel* label, ColorValue colour)
{
    paint(label, QPalette::WindowText, colour);
}

void paintBackground(QLabel* label, ColorValue colour)
{
    paint(label, QPalette::Window, colour);
    // Without this the label would not fill its own background, and the Window colour would not
    // show.
    label->setAutoFillBackground(true);
}

// The colour dialog offers the named plain colours as its custom colours.
void offerPlainColours(const QPalette& palette)
{
    // Slots beyond the last plain colour get the default value that value() returns.
    for (int slot = 0; slot < QColorDialog::customCount(); ++slot)
        QColorDialog::setCustomColor(slot, toQColor(plainColors().value(slot), palette));
}

} // namespace

HighlightPanel::HighlightPanel(XmlSessions& settings, QWidget* parent)
    : QWidget(parent), settings(settings)
{
    setObjectName(u"highlightPanel"_s);
    // Must come before buildColourLabels, which already asks the settings for these values.
    for (int place = 0; place < Highlighting::ColourCount; ++place)
        settings.addStoredValue(storedColour(place).name, storedColour(place).defaultText);
    highlightCheck = named(new QCheckBox(tr("Вкл подсветку"), this), u"highlightCheck"_s);
    buildColourLabels();
    layOut();
    offerPlainColours(palette());
    connectHandlers();
}

// Before the first load the status labels show the colours of the stored values' defaults.
void HighlightPanel::buildColourLabels()
{
    colourLabels = {colourLabel(this, u"statusColourLabel0"_s, tr("Ищу")),
                    colourLabel(this, u"statusColourLabel1"_s, tr("Нашел")),
                    colourLabel(this, u"statusColourLabel2"_s, tr("Сообщил")),
                    colourLabel(this, u"statusColourLabel3"_s, tr("Заказано")),
                    colourLabel(this, u"statusColourLabel4"_s, tr("Приехало")),
                    colourLabel(this, u"selectionColourLabel"_s, tr("Выделение"))};
    // Only the five status labels are prepared here. The selection label gets its colours from
    // loadColours, which runs before the switch first shows it.
    for (int status = 0; status < Highlighting::StatusCount; ++status) {
        ClickableLabel* label = colourLabels.at(status);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(tr("Нажмите для выбора цвета"));
        paintBackground(label, colorFromText(u"clCaptionText"_s).value_or(0));
        paintCaption(label,
                     colorFromText(settings.storedValue(storedColour(status).name)).value_or(0));
    }
    for (ClickableLabel* label : colourLabels)
        label->setCursor(Qt::PointingHandCursor);
}

void HighlightPanel::layOut()
{
    std::array<QLabel*, Highlighting::ColourCount> labels;
    // An array of ClickableLabel pointers does not convert to an array of QLabel pointers, though
    // each pointer does, so the elements are copied one by one.
    std::copy(colourLabels.begin(), colourLabels.end(), labels.begin());
    layOutHighlightPanel(this, highlightCheck, labels);
}

void HighlightPanel::connectHandlers()
{
    connect(highlightCheck, &QCheckBox::toggled, this,
            guardedSlot(this, &HighlightPanel::switchToggled));
    // Each connection carries its own place, so that one slot serves all six labels.
    for (int place = 0; place < Highlighting::ColourCount; ++place)
        connect(colourLabels.at(place), &ClickableLabel::clicked, this,
                guardedSlot(this, &HighlightPanel::chooseColour, place));
}

bool HighlightPanel::isSwitchedOn() const
{
    return highlightCheck->isChecked();
}

void HighlightPanel::setSwitchedOn(bool on)
{
    // The check box emits toggled only when its state changes. Setting the state it already has
    // therefore loads no colours and emits no highlightingChanged.
    highlightCheck->setChecked(on);
}

// Labels are repainted only after all six colours were read. If place 3 fails, places 0 to 2
// already hold new colours in m_highlighting while the labels still show the old ones.
bool HighlightPanel::loadColours()
{
    for (int place = 0; place < Highlighting::ColourCount; ++place) {
        const std::optional<ColorValue> colour =
            colorFromText(settings.storedValue(storedColour(place).name));
        if (!colour)
            return false;
        m_highlighting.colourAt(place) = *colour;
    }
    for (int status = 0; status < Highlighting::StatusCount; ++status)
        paintCaption(colourLabels.at(status), m_highlighting.status.at(status));
    ClickableLabel* selectionLabel = colourLabels.at(Highlighting::SelectionPlace);
    // The selection label previews a selected row: the text colour of status 0 on the selection
    // background.
    paintCaption(selectionLabel, m_highlighting.status[0]);
    paintBackground(selectionLabel, m_highlighting.selection);
    return true;
}

void HighlightPanel::switchToggled()
{
    // A failed load is only reported; the switch still takes effect with the colours held by then.
    if (!loadColours())
        Dialogs::current().message(coloursUnreadable());
    m_highlighting.on = highlightCheck->isChecked();
    for (QLabel* label : colourLabels)
        label->setVisible(m_highlighting.on);
    // Comes last, so that whoever repaints on this signal finds the new colours and the new switch
    // state in highlighting().
    Q_EMIT highlightingChanged();
}

// A cancelled dialog writes the colour back as it was, so the stored text always names the
// colour in use.
void HighlightPanel::chooseColour(int place)
{
    // A reference into m_highlighting: the choice changes the colour in use at once, and the same
    // variable then supplies the text to store.
    ColorValue& colour = m_highlighting.colourAt(place);
    const std::optional<QColor> chosen =
        Dialogs::current().chooseColor(toQColor(colour, palette()));
    if (chosen)
        colour = colorValueOf(*chosen);
    settings.setStoredValue(storedColour(place).name, colorToText(colour));
    // Reads back all six values, which repaints the labels with the new colour even while the rest
    // stay the same.
    if (!loadColours())
        Dialogs::current().message(coloursUnreadable());
    Q_EMIT highlightingChanged();
}
