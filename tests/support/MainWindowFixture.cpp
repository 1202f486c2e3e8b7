#include "tests/support/MainWindowFixture.h"

#include "app/RequestListModel.h"
#include "tests/support/Controls.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

void MainWindowFixture::start()
{
    store = std::make_unique<RequestStore>();
    startWindow();
}

void MainWindowFixture::startOn(const QString& database)
{
    store = std::make_unique<RequestStore>(database);
    startWindow();
}

void MainWindowFixture::startWithSearchIndex()
{
    store = std::make_unique<RequestStore>();
    store->search.setMinimumRows(0);
    startWindow();
    QTRY_VERIFY(store->search.isReady());
}

void MainWindowFixture::startWhileSearchIndexIsRead(SearchLimits limits)
{
    store = std::make_unique<RequestStore>();
    store->search.setMinimumRows(0);
    store->search.setLimits(limits);
    startWindow();
}

void MainWindowFixture::startWindow()
{
    window = std::make_unique<MainWindow>(*store);
    QObject::connect(&model(), &QAbstractItemModel::modelReset, window.get(), [this] {
        if (model().isListed())
            ++listRuns;
    });
}

RequestGrid& MainWindowFixture::grid() const
{
    return *child<RequestGrid>(*window, u"grid"_s);
}

RequestListModel& MainWindowFixture::model() const
{
    return grid().requests();
}

QList<int> MainWindowFixture::listedNumbers() const
{
    QList<int> numbers;
    for (int row = 0; row < model().rowCount(); ++row)
        numbers.append(int(model().key(row)));
    return numbers;
}

int MainWindowFixture::currentPosition() const
{
    return grid().currentIndex().row() + 1;
}

void MainWindowFixture::moveCursorTo(int position) const
{
    grid().setCurrentIndex(model().index(position - 1, 0));
}

FieldValue MainWindowFixture::currentValue(const QString& column) const
{
    return model().value(currentPosition() - 1, column);
}
