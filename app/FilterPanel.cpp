/*
 * Offers the list's filters as a panel: four text fields, a status choice and a button that
 * empties the texts. Changes in the controls are passed on as the panel's own signals, and
 * filter() reads the controls afresh whenever it is called, so no second copy of the filter is
 * kept. The controls have to be built before they are laid out or connected, since both steps use
 * the pointers that building sets.
 */
#include "app/FilterPanel.h"

#include "app/FilterPanelLayout.h"
#include "app/HighlightPanel.h"
#include "common/AltKeysTypeNothing.h"
#include "common/Placement.h"
#include "common/RadioGroup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MaxFilterLength = 1000;

} // namespace

FilterPanel::FilterPanel(XmlSessions& settings, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"filterPanel"_s);
    buildControls(settings);
    layOut();
    // A buddy receives the focus when the label's Alt letter, marked by & in its text, is pressed.
    partNumberLabel->setBuddy(partNumberFilter);
    nameLabel->setBuddy(nameFilter);
    customerLabel->setBuddy(customerFilter);
    supplierLabel->setBuddy(supplierFilter);
    setFocusProxy(partNumberFilter);
    // Connected last, so choosing the initial status while building sends no signal from the
    // panel.
    connectControls();
}

// Made in the order the Tab key visits them.
void FilterPanel::buildControls(XmlSessions& settings)
{
    const auto filterEdit = [this](const QString& name) {
        auto* edit = named(new QLineEdit(this), name);
        // Far more than any part number or name, and far below the longest LIKE pattern SQLite
        // accepts: a pasted page would otherwise fail the list at every keystroke.
        edit->setMaxLength(MaxFilterLength);
        refuseTextTypedWithAlt(edit);
        return edit;
    };
    partNumberLabel = named(new QLabel(tr("&Артикул"), this), u"partNumberLabel"_s);
    partNumberFilter = filterEdit(u"partNumberFilter"_s);
    nameLabel = named(new QLabel(tr("&Наименование"), this), u"nameLabel"_s);
    nameFilter = filterEdit(u"nameFilter"_s);
    customerLabel = named(new QLabel(tr("&Кто просил"), this), u"customerLabel"_s);
    customerFilter = filterEdit(u"customerFilter"_s);
    supplierLabel = named(new QLabel(tr("&Где нашел"), this), u"supplierLabel"_s);
    supplierFilter = filterEdit(u"supplierFilter"_s);

    statusFilter = named(new RadioGroup({tr("Все"), tr("Ищу"), tr("Нашел"), tr("Сообщил"),
                                         tr("Заказано"), tr("Приехало")},
                                        this),
                         u"statusFilter"_s);
    // Item 1 makes a new panel start with status 0 rather than with every status.
    statusFilter->setItemIndex(1);

    m_highlightPanel = new HighlightPanel(settings, this);
    clearFiltersButton =
        named(new QPushButton(tr("Очистить запрос"), this), u"clearFiltersButton"_s);
}

void FilterPanel::layOut()
{
    layOutFilterPanel(this, {{partNumberLabel, nameLabel, customerLabel, supplierLabel},
                             {partNumberFilter, nameFilter, customerFilter, supplierFilter},
                             statusFilter,
                             m_highlightPanel,
                             clearFiltersButton});
}

void FilterPanel::connectControls()
{
    for (QLineEdit* edit : {partNumberFilter, nameFilter, customerFilter, supplierFilter})
        connect(edit, &QLineEdit::textChanged, this, &FilterPanel::textFilterChanged);
    connect(statusFilter, &RadioGroup::itemIndexChanged, this, &FilterPanel::statusFilterChanged);
    connect(clearFiltersButton, &QPushButton::clicked, this, &FilterPanel::clear);
}

RequestFilter FilterPanel::filter() const
{
    RequestFilter filter;
    filter.partNumber = partNumberFilter->text();
    filter.name = nameFilter->text();
    filter.customer = customerFilter->text();
    filter.supplier = supplierFilter->text();
    // Item 0 stands for all statuses and leaves the filter's status unset, as does -1 for no
    // selection. The others are shifted by one: item 3 gives status 2.
    const int statusItem = statusFilter->itemIndex();
    if (statusItem > 0)
        filter.status = statusItem - 1;
    return filter;
}

// The chosen status stays as it is. Each field that held text sends its own textChanged, so one
// click can announce up to four changes, the earlier ones with some fields still filled.
void FilterPanel::clear()
{
    partNumberFilter->clear();
    nameFilter->clear();
    customerFilter->clear();
    supplierFilter->clear();
}

void FilterPanel::focusPartNumber()
{
    partNumberFilter->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it at once.
    partNumberFilter->selectAll();
}
