// The day's backup of the request file (app/BackupRun.h), made on a worker thread once the window
// is up, so that the window is never held up by it. A backup that could not be made is reported
// once; no request file means no backup and nothing to say.
#pragma once

#include "store/BackgroundWork.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class DailyBackup : public QObject
{
    Q_OBJECT

public:
    // The request file is the working directory's db unless another is named.
    explicit DailyBackup(const QString& requestFile = QStringLiteral("db"),
                         QObject* parent = nullptr);
    // A copy still under way is stopped and its partial file removed; nothing is reported.
    ~DailyBackup() override;

    // Makes the backup of `today` if it is due; one run at a time.
    void start(QDate today);
    bool isRunning() const { return m_run.isRunning(); }

Q_SIGNALS:
    // The run has ended, and a failure has been reported.
    void finished();

private:
    void runEnded(const std::optional<QString>& failure);

    QString m_requestFile;
    BackgroundWork m_run;
};
