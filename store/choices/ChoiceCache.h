// The editor's choice lists held in memory (ChoiceLists), so that opening the editor does not run
// three statements over the whole table: read on a worker thread by the reader the backend gives,
// then kept up to date by the program's own writes and by the changes a backend is told of by
// key, and dropped by any other change, to be read again when next asked for; until then the
// statements answer. The file's (store/file/FileChoices.h) and the server's
// (store/server/ServerChoices.h) say when to read them and whether those held are still the
// store's.
#pragma once

#include "store/BackgroundWork.h"
#include "store/choices/ChoiceLists.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <optional>

class ChoiceCache : public QObject
{
    Q_OBJECT

public:
    // Reads the three lists of the store on the worker; nothing when the store's lists cannot be
    // held or `cancelled` is set. Throws nothing.
    using Reader = std::function<std::optional<ChoiceLists>(const std::atomic_bool& cancelled)>;

    // The list's texts, or nothing when the lists held are not those of the store as it is now,
    // or none are held.
    std::optional<QStringList> texts(ChoiceList list);

    bool isReady() const { return m_lists.has_value(); }
    bool isReading() const { return m_reading.isRunning(); }

Q_SIGNALS:
    void ready();

protected:
    explicit ChoiceCache(QObject* parent);

    // Whether the lists held are still those of the store as it is now; when not, texts()
    // drops them.
    virtual bool heldListsAreCurrent() = 0;
    // The program committed the write: its request's values before it leave the lists, those
    // after join them; lists being read may have missed it (see readAgain()).
    void followWrite(const WrittenRequest& written);
    // Lists that know each request's values: the request of that key now holds `values`, or was
    // deleted (nothing); lists being read may have missed it (see readAgain()).
    void followRequest(qint64 key, const std::optional<ChoiceValues>& values);
    // Anything may have changed: the lists held are dropped, and those being read as they come.
    void drop();
    // Drops the lists held and reads them anew with `reader`, unless they are being read.
    void read(Reader reader);
    // Lists just read missed what may have changed in these requests while they were read: true
    // when the backend has the requests read again and followed, and the lists are held
    // meanwhile; false, the default, drops them.
    virtual bool readAgain(const QList<qint64>& keys);

private:
    void listsRead(std::optional<ChoiceLists> lists);

    std::optional<ChoiceLists> m_lists;
    // Since the reading started: the requests changed, and whether anything else was.
    QList<qint64> m_changedWhileReading;
    bool m_droppedWhileReading = false;
    BackgroundWork m_reading;
};
