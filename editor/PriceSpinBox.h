// A price field: 0 to 9 999 999 with two decimals, shown with the regional decimal separator
// and no thousands separator. It reads what the user types as a price (see readTypedPrice), and
// keeps a text it cannot read as typed, so that the editor can refuse it instead of storing
// another number.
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
    // Shows a stored price rounded half up to cents; as long as the field shows that, the
    // price is written back exactly as it was stored.
    void setStoredPrice(double price);
    // Whether the text shown reads as a price within the field's range.
    bool holdsReadablePrice() const;
    // The price the field shows as it is written to the request file: "12.50".
    QString writtenText() const;

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double limited(double value) const;
    std::optional<qint64> typedCents() const;

    // The stored price as it reads back exactly, and the text that showed it.
    QString m_storedText;
    QString m_shownForStored;
};
