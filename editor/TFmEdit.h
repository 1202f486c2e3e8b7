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
class Tdm1;
struct DecimalNumber;
struct RequestValues;

class TFmEdit : public QDialog
{
    Q_OBJECT

public:
    TFmEdit(Tdm1& dm, QWidget* parent = nullptr);

    // The controls' values as a write takes them, at this moment.
    RequestValues requestValues() const;

    // The request an edit took over, as it was listed: OK writes over it only while it is
    // still stored so.
    ListedRequest editedRequest;

    QWidget* pnFields;
    QWidget* pnButtons;
    QLabel* lbArt;
    QLineEdit* edArt;
    QLabel* lbName;
    QLineEdit* edName;
    QLabel* lbWho;
    AutoCompleteCombo* edWho;
    QLabel* lbGde;
    AutoCompleteCombo* edGde;
    QLabel* lbPriceZ;
    PriceSpinBox* edPriceZ;
    QLabel* lbValuta;
    AutoCompleteCombo* edValuta;
    QLabel* lbPriceP;
    PriceSpinBox* edPriceP;
    QLabel* lbDateP;
    DateField* edDateP;
    QLabel* lbSrok;
    TermsEdit* edSrok;
    RadioGroup* rbStatus;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    QMenu* mm1;
    QAction* m5;
    QAction* m10;
    QAction* m15;
    QAction* m20;
    QAction* mInput;
    QMenu* mSrok;
    QAction* m510;
    QAction* mRekv;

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

    void btnOkClick();
    void btnCancelClick();
    void m5Click();
    void m10Click();
    void m15Click();
    void m20Click();
    void mInputClick();
    void m510Click();
    void mRekvClick();

    Tdm1& dm;
};

// The editor while one exists; a record command sets it for the life of its editor.
inline TFmEdit* FmEdit = nullptr;
