// The request editor: a modal window with a field for every value of a request, a markup menu
// on the sale price, a terms menu on the delivery terms, and the buttons that confirm or cancel.
// It is given its mode, the values it starts with and the save to call on OK; it writes nothing
// itself. The record commands of the main window create one for every command.
#pragma once

#include "editor/TermsEdit.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <map>
#include <optional>
#include <set>

class AutoCompleteCombo;
class DateField;
class PriceSpinBox;
class QAction;
class QLabel;
class QLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class RadioGroup;
struct DecimalNumber;
struct RequestValues;
enum class RequestField;

// What OK leads to: a new request (added or copied), or the edited request rewritten.
enum class EditorMode { Add, Copy, Edit };

// A stored request's values as the editor shows them when a copy or an edit takes it over.
struct ShownRequest {
    QString partNumber;
    QString name;
    QString customer;
    QString supplier;
    std::optional<double> purchasePrice; // none for a price not stored
    QString currency;
    std::optional<double> salePrice;
    QDate priceDate;
    QString deliveryTerms;
    // -1 selects no status button; none leaves the status as a new request starts.
    std::optional<int> statusIndex;
};

// The fields whose drop-down list offers the texts already stored in their column.
enum class ChoiceField { Customer, Supplier, Currency };

// Writes the values the user confirmed; true when they are stored and the editor may close.
using SaveRequest = std::function<bool(const RequestValues&)>;

class RequestEditor : public QDialog
{
    Q_OBJECT

public:
    RequestEditor(EditorMode mode, SaveRequest save, QWidget* parent = nullptr);

    // The caption the editor shows above a field, without a closing colon.
    static QString captionOfField(RequestField field);

    EditorMode mode() const { return m_mode; }
    // Shows the values of the request a copy or an edit takes over.
    void showRequest(const ShownRequest& request);
    // The controls' values as a write takes them, at this moment.
    RequestValues requestValues() const;
    // Offers the texts in the field's drop-down list; what is typed in the field stays.
    void offerChoices(ChoiceField field, const QStringList& texts);
    void setPriceDate(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildFields();
    QLayout* buildPriceRow();
    void buildButtons();
    void buildMenus();
    void bindConfirmKeys();
    void focusFirstField();
    void connectHandlers();
    void watchUserEdits();
    void markEdited(RequestField field);
    QString shownState(RequestField field) const;
    void rememberShownFields(const QList<RequestField>& fields);
    bool isUntouched(RequestField field) const;
    QList<RequestField> untouchedFields() const;
    void applyMarkup(const DecimalNumber& percent);
    bool refuseUnreadableField();

    void confirmEditing();
    void cancelEditing();
    void markUpByPercent(int whole);
    void markUpByTypedPercent();
    void appendFiveToTenDays();
    void appendCustomerDetails();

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
    QAction* confirmAction;

    QMenu* markupMenu;
    QAction* markup5Action;
    QAction* markup10Action;
    QAction* markup15Action;
    QAction* markup20Action;
    QAction* customMarkupAction;
    QMenu* termsMenu;
    QAction* fiveToTenDaysAction;
    QAction* customerDetailsAction;

    EditorMode m_mode;
    SaveRequest m_save;
    // What each field showed of a stored request, and the fields the user has edited since.
    std::map<RequestField, QString> m_shownStates;
    std::set<RequestField> m_editedFields;
};
