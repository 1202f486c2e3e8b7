// A price field: 0 to 9 999 999 with two decimals, shown with the regional decimal separator
// and no thousands separator, and typed by the same rule as every number the user types.
#pragma once

#include <QDoubleSpinBox>

class PriceSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit PriceSpinBox(QWidget* parent = nullptr);

    // Sets the price from whole cents, limited to the field's range.
    void setCents(qint64 cents);
    // The price the field shows as it is written to the request file: "12.50".
    QString writtenText() const;

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;

private:
    double limited(double value) const;
};
