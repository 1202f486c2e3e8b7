// A framed group of radio buttons without a title, laid out in one row; it tells when the
// selected item changes.
#pragma once

#include <QGroupBox>

class QButtonGroup;

class RadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    RadioGroup(const QStringList& items, QWidget* parent = nullptr);

    // Index of the selected item from 0, or -1 when none is selected.
    int itemIndex() const;
    // Selects an item, or none for -1; throws std::out_of_range for an index it does not have.
    void setItemIndex(int index);

Q_SIGNALS:
    void itemIndexChanged(int index);

private:
    QButtonGroup* m_buttons;
};
