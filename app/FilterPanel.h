// The panel of filters under the grid: a text filter for the part number, the name, the customer
// and the supplier, the status filter, the clear button, and the highlight panel in their row.
// It makes the filter the list runs with and tells each change of it.
#pragma once

#include "store/RequestFilter.h"

#include <QWidget>

class HighlightPanel;
class QLabel;
class QLineEdit;
class QPushButton;
class RadioGroup;
class XmlSessions;

class FilterPanel : public QWidget
{
    Q_OBJECT

public:
    // The highlight panel in it keeps its colours in the settings.
    FilterPanel(XmlSessions& settings, QWidget* parent);

    // The status filter's first item lists every status; the others the codes 0 to 4.
    RequestFilter filter() const;
    // Empties the four filter texts one after another, each telling its own change.
    void clear();
    // Puts the cursor in the part-number filter with its text selected.
    void focusPartNumber();
    HighlightPanel* highlightPanel() const { return m_highlightPanel; }

Q_SIGNALS:
    // Any of the four filter texts changed.
    void textFilterChanged();
    void statusFilterChanged();

private:
    void buildControls(XmlSessions& settings);
    void layOut();
    void connectControls();

    QLabel* partNumberLabel;
    QLineEdit* partNumberFilter;
    QLabel* nameLabel;
    QLineEdit* nameFilter;
    QLabel* customerLabel;
    QLineEdit* customerFilter;
    QLabel* supplierLabel;
    QLineEdit* supplierFilter;
    RadioGroup* statusFilter;
    HighlightPanel* m_highlightPanel;
    QPushButton* clearFiltersButton;
};
