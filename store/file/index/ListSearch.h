// Serves the list statement from the search index when it can, with exactly the statement's
// result: the index is read from the file on a worker thread once the table is long enough to
// need it, follows the program's own writes row by row, and is dropped as soon as the file
// shows a change by anyone else (PRAGMA data_version), to be read again once the file has been
// quiet for a while. Until it is ready, and for a table of another shape, the statement itself
// lists the requests.
#pragma once

#include "store/BackgroundWork.h"
#include "store/ListedKeys.h"
#include "store/RequestFilter.h"
#include "store/file/Connection.h"
#include "store/file/FileIdentity.h"
#include "store/search/SearchLimits.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

class SearchIndex;

class ListSearch : public QObject, private RowChangeListener
{
    Q_OBJECT

public:
    // Tables shorter than this are listed by the statement alone, which is quick enough.
    static constexpr qint64 DefaultMinimumRows = 20000;
    // After another program's commit the index is read again only once no other commit has come
    // for this long: a program that commits every few moments would otherwise keep the worker
    // reading the whole table.
    static constexpr int DefaultQuietMs = 1000;

    explicit ListSearch(Connection& connection, QObject* parent = nullptr);
    ~ListSearch() override;

    // The keys the list statement would list for the filter, or nothing when the index cannot
    // say: the statement runs then. Throws DbError when the file cannot be read.
    std::optional<ListedKeys> listedKeys(const RequestFilter& filter);
    // The list statement listed the requests itself after reading `tableRows` rows of the table.
    void statementListed(qint64 tableRows);

    bool isReady() const { return m_index != nullptr; }
    bool isReading() const { return m_reading.isRunning(); }
    // The index was dropped for another program's commit and waits for the file to be quiet.
    bool isWaitingForQuiet() const { return m_quietTimer.isActive(); }
    // How many lists the index has answered.
    quint64 answeredLists() const { return m_answeredLists; }
    // How many distinct texts the index holds; none before it is read.
    qsizetype indexedTexts() const;
    qint64 minimumRows() const { return m_minimumRows; }
    void setMinimumRows(qint64 rows) { m_minimumRows = rows; }
    // For the next reading: a table past these is listed by the statement.
    void setLimits(SearchLimits limits) { m_limits = limits; }
    void setQuietPeriod(int milliseconds) { m_quietTimer.setInterval(milliseconds); }

Q_SIGNALS:
    // The index has been read and serves the next list.
    void ready();
    // A reading ended without an index: the statement goes on listing the requests.
    void notRead();
    // While the index waits for the file to be quiet, another commit came.
    void fileStillChanging();

private:
    // What the index was read from: an opening of the file and its data version then.
    struct Source {
        quint64 opening = 0;
        qint64 dataVersion = 0;
        bool operator==(const Source& other) const
        {
            return opening == other.opening && dataVersion == other.dataVersion;
        }
    };

    Source currentSource() const;
    bool patternsFit(const std::array<QByteArray, 5>& patterns) const;
    bool followOwnChanges();
    void waitForQuiet(Source seen);
    void readIfQuiet();
    void readIfUseful(Source source);
    void startReading(Source source, FileIdentity file);
    void indexRead(std::shared_ptr<SearchIndex> index, bool unsuitable, Source source);

    void rowChanged(const char* table, qint64 rowid) override;
    void rolledBack() override;

    Connection& m_connection;
    qint64 m_minimumRows = DefaultMinimumRows;
    SearchLimits m_limits;
    std::shared_ptr<SearchIndex> m_index;
    Source m_indexSource;
    // Rows the program changed that the index has not read again yet.
    QSet<qint64> m_changedRows;
    // Rows changed in the open transaction: read again if it is rolled back.
    QSet<qint64> m_rowsInTransaction;
    // While the index is read: rows changed since, which it may have missed.
    QSet<qint64> m_changedWhileReading;
    quint64 m_answeredLists = 0;
    // A table found not to suit the index is not read again until the file changes.
    std::optional<Source> m_unsuitableSource;
    // While waiting for the file to be quiet: what it was at the last look.
    QTimer m_quietTimer;
    Source m_lastSeenSource;
    // Last, so that a reading under way is cancelled before the rest is gone.
    BackgroundWork m_reading;
};
