#include "tests/support/MainWindowFixture.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

void MainWindowFixture::start()
{
    store = std::make_unique<RequestStore>();
    startWindow();
}

void MainWindowFixture::startWithSearchIndex()
{
    store = std::make_unique<RequestStore>();
    store->search.setMinimumRows(0);
    startWindow();
    QTRY_VERIFY(store->search.isReady());
}

void MainWindowFixture::startWindow()
{
    window = std::make_unique<MainWindow>(*store);
    QObject::connect(&store->list, &Query::reset, window.get(), [this] {
        if (store->list.isOpen())
            ++listRuns;
    });
}

QList<int> MainWindowFixture::listedNumbers() const
{
    QList<int> numbers;
    const int numberField = store->list.fieldIndex(u"Number"_s);
    for (int row = 0; row < store->list.recordCount(); ++row)
        numbers.append(store->list.value(row, numberField).asInteger());
    return numbers;
}
