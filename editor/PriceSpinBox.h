// A price field: 0 to 9 999 999 with two decimals, shown with the regional decimal separator
// and no thousands separator. It reads what the user types as a price (see readTypedPrice), and
// keeps a text it cannot read as typed, so that the editor can refuse it instead of storing
// another number. Only the field with the focus takes the mouse wheel.
#pragma once

#include <QDoubleSpinBox>

#include <optional>

class PriceSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit PriceSpinBox(QWidget* parent = nullptr);

    // Sets the price from whole cents, limited to the field's range.
    void setCents(qint64 cents);
    // Shows a stored price: a price of the field's range in whole cents as any other, and
    // anything else as exactly as the field can show it (nothing for none, "-5,50", "15,755",
    // "1e+300"), which the field does not read as a price until the user types one.
    void setStoredPrice(std::optional<double> price);
    // Whether the text shown reads as a price within the field's range, in whole cents.
    bool holdsReadablePrice() const;
    // The price the field shows as it is written to the request file: "12.50".
    QString writtenText() const;

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    void stepBy(int steps) override;

Q_SIGNALS:
    // The user typed into the field or stepped its price.
    void userEdited();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double limited(double value) const;
    std::optional<qint64> typedCents() const;

    // A stored price shown as text, put back when the field is first shown, since showing
    // rewrites the text from the value.
    std::optional<QString> m_storedTextToShow;
};
