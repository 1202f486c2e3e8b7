// Answers the editor's choice lists from StoredChoices while they are those of the file as it
// is: they are read on a worker thread when asked for, follow the program's own writes, and are
// dropped when the file shows any other change (another program's commit, a write they did not
// follow, another opening), to be read again when next asked for. Until then the statements
// answer.
#pragma once

#include "store/file/FileState.h"
#include "store/file/StoredChoices.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

class Connection;
class QThread;

class ChoiceCache : public QObject
{
    Q_OBJECT

public:
    explicit ChoiceCache(Connection& connection, QObject* parent = nullptr);
    ~ChoiceCache() override;

    // The list's texts, or nothing when the lists held are not of the file as it is now. Throws
    // DbError when the file cannot be read.
    std::optional<QStringList> texts(ChoiceList list);
    // The program committed the write; `changesBefore` is the connection's count of changed rows
    // just before the write ran. A write that changed other rows as well drops the lists.
    void follow(const WrittenRequest& written, qint64 changesBefore);
    // Starts reading the lists on a worker thread, unless they are being read or those held are
    // of the file as it is now.
    void readInBackground();

    bool isReady() const { return m_choices != nullptr; }
    bool isReading() const { return m_reader != nullptr; }

Q_SIGNALS:
    void ready();

private:
    void choicesRead(std::shared_ptr<StoredChoices> choices, FileState state);

    Connection& m_connection;
    std::shared_ptr<StoredChoices> m_choices;
    FileState m_state;
    QThread* m_reader = nullptr;
    std::atomic_bool m_cancelled = false;
};
