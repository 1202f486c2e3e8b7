/*
 * Keeps the buttons in an exclusive QButtonGroup whose ids are the items' positions, so the
 * checked id is the item index and -1 means none. A click and setItemIndex both announce a change
 * through idToggled.
 */
#include "common/RadioGroup.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

#include <stdexcept>

RadioGroup::RadioGroup(const QStringList& items, QWidget* parent)
    : QGroupBox(parent), m_buttons(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 0, 0, 0);
    row->setSpacing(2);
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        m_buttons->addButton(button, index);
        row->addWidget(button);
    }
    // Moving from item 0 to item 2 toggles both buttons; passing on only the checked one gives a
    // single signal, with 2. Clearing the selection gives none.
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked)
            Q_EMIT itemIndexChanged(index);
    });
}

int RadioGroup::itemIndex() const
{
    return m_buttons->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index == -1) {
        if (QAbstractButton* checked = m_buttons->checkedButton()) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted for that one step.
            m_buttons->setExclusive(false);
            checked->setChecked(false);
            m_buttons->setExclusive(true);
        }
        return;
    }
    QAbstractButton* button = m_buttons->button(index);
    if (!button)
        throw std::out_of_range(tr("Номер пункта вне диапазона: %1").arg(index).toStdString());
    button->setChecked(true);
}
