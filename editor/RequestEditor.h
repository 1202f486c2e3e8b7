// The request editor: a modal window with a field for every value of a request, a markup menu
// on the sale price, a terms menu on the delivery terms, and the buttons that write the
// request or cancel. The record commands of the main window create one for every command.
#pragma once

#include "ListedRequest.h"
#include "TermsEdit.h"

#include <QDialog>

class AutoCompleteCombo;
class DateField;
class PriceSpinBox;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class RadioGroup;
class RequestStore;
struct DecimalNumber;
struct RequestValues;

class RequestEditor : public QDialog
{
    Q_OBJECT

public:
    RequestEditor(RequestStore& store, QWidget* parent = nullptr);

    // The controls' values as a write takes them, at this moment.
    RequestValues requestValues() const;

    // The request an edit took over, as it was listed: OK writes over it only while it is
    // still stored so.
    ListedRequest editedRequest;

    QWidget* fieldsPanel;
    QWidget* buttonsPanel;
    QLabel* partNumberLabel;
    QLineEdit* partNumberEdit;
    QLabel* nameLabel;
    QLineEdit* nameEdit;
    QLabel* customerLabel;
    AutoCompleteCombo* customerEdit;
    QLabel* supplierLabel;
    AutoCompleteCombo* supplierEdit;
    QLabel* purchasePriceLabel;
    PriceSpinBox* purchasePriceEdit;
    QLabel* currencyLabel;
    AutoCompleteCombo* currencyEdit;
    QLabel* salePriceLabel;
    PriceSpinBox* salePriceEdit;
    QLabel* priceDateLabel;
    DateField* priceDateEdit;
    QLabel* deliveryTermsLabel;
    TermsEdit* deliveryTermsEdit;
    RadioGroup* statusChoice;
    QPushButton* okButton;
    QPushButton* cancelButton;

    QMenu* markupMenu;
    QAction* markup5Action;
    QAction* markup10Action;
    QAction* markup15Action;
    QAction* markup20Action;
    QAction* customMarkupAction;
    QMenu* termsMenu;
    QAction* fiveToTenDaysAction;
    QAction* customerDetailsAction;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildFields();
    void buildButtons();
    void buildMenus();
    void connectHandlers();
    void applyMarkup(const DecimalNumber& percent);
    void appendTermsLines(const QStringList& lines);
    bool refuseUnreadableField();

    void confirmEditing();
    void cancelEditing();
    void markUpByPercent(int whole);
    void markUpByTypedPercent();
    void appendFiveToTenDays();
    void appendCustomerDetails();

    RequestStore& store;
};

// The editor while one exists; a record command sets it for the life of its editor.
inline RequestEditor* currentEditor = nullptr;
