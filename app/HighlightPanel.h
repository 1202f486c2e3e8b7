// The highlight switch with the six colour labels under it: it turns the grid's status colours on
// and off and lets the user choose each colour, which it keeps in the stored values it registers.
#pragma once

#include "app/Highlighting.h"

#include <QWidget>

#include <array>

class ClickableLabel;
class QCheckBox;
class XmlSessions;

class HighlightPanel : public QWidget
{
    Q_OBJECT

public:
    HighlightPanel(XmlSessions& settings, QWidget* parent);

    // What the grid's delegate paints with; it lives as long as the panel.
    const Highlighting& highlighting() const { return m_highlighting; }
    bool isSwitchedOn() const;
    // Sets the switch as the user's click would: a change loads the colours and is told.
    void setSwitchedOn(bool on);

Q_SIGNALS:
    // After the switch or a colour choice: the grid may show other colours than before.
    void highlightingChanged();

private:
    void buildColourLabels();
    void layOut();
    void connectHandlers();
    // Reads the six colours from the stored values and paints the colour labels with them; false
    // at the first colour that cannot be read, which keeps what it had, as do those after it.
    bool loadColours();
    void switchToggled();
    // Lets the user choose the colour at a label's place and keeps it in the stored values.
    void chooseColour(int place);

    XmlSessions& settings;
    QCheckBox* highlightCheck;
    // The labels of the status codes 0 to 4, then the selection's: their colours' places.
    std::array<ClickableLabel*, Highlighting::ColourCount> colourLabels{};
    Highlighting m_highlighting;
};
