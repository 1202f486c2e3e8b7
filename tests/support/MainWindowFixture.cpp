#include "MainWindowFixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

void MainWindowFixture::start()
{
    dm = std::make_unique<Tdm1>();
    window = std::make_unique<TFmMain>(*dm);
    QObject::connect(&dm->Q1, &Query::reset, window.get(), [this] {
        if (dm->Q1.isOpen())
            ++listRuns;
    });
}

QList<int> MainWindowFixture::listedNumbers() const
{
    QList<int> numbers;
    const int numberField = dm->Q1.fieldIndex(u"Number"_s);
    for (int row = 0; row < dm->Q1.recordCount(); ++row)
        numbers.append(dm->Q1.value(row, numberField).asInteger());
    return numbers;
}
