// An editable drop-down list whose items are only suggestions: while the caret is at the end of
// the text the user types (not pastes), the first item that begins with it (letter case aside)
// completes it, in the item's own letter case, with the completed tail selected. Only the list
// with the focus takes the mouse wheel.
#pragma once

#include <QComboBox>

class AutoCompleteCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit AutoCompleteCombo(QWidget* parent = nullptr);

Q_SIGNALS:
    // The user typed into the field. Choosing an item shows as its text.
    void userEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void complete(const QString& typed);
    void noteKey(const QKeyEvent* event);

    // The last key pressed typed a character, and the edit it makes is yet to be completed.
    bool m_typedCharacter = false;
};
