// Answers the editor's choice lists on a server from memory: each list's texts with how many
// requests hold each, read on a worker thread with a connection of its own, then kept up to date
// by the program's own writes. Another desk's change, or a lost connection, drops them, to be
// read again when next asked for, as the file's lists are; until then the statements answer.
#pragma once

#include "store/ChoiceColumn.h"
#include "store/file/StoredChoices.h"
#include "store/WrittenRequest.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

class QThread;

class ServerChoiceCache : public QObject
{
    Q_OBJECT

public:
    explicit ServerChoiceCache(QString connectionText, QObject* parent = nullptr);
    ~ServerChoiceCache() override;

    // The list's texts in the order of their bytes, or nothing when none are held.
    std::optional<QStringList> texts(ChoiceList list) const;
    // The program committed the write: its request's values before it leave the lists, those
    // after join them.
    void follow(const WrittenRequest& written);
    // Anything may have changed.
    void drop();
    // Starts reading the lists on a worker thread, unless they are held or being read.
    void readInBackground();

    bool isReady() const { return m_lists != nullptr; }
    bool isReading() const { return m_reader != nullptr; }

Q_SIGNALS:
    void ready();

private:
    using Lists = std::array<ChoiceColumn, 3>;

    void listsRead(std::shared_ptr<Lists> lists);
    void stopReading();

    QString m_connectionText;
    std::shared_ptr<Lists> m_lists;
    QThread* m_reader = nullptr;
    // A change the lists being read may have missed: they are dropped as they come.
    bool m_changedWhileReading = false;
    std::atomic_bool m_cancelled = false;
};
