// A request store as the application sets it up, with a notifier that records every failure
// message instead of showing it.
#pragma once

#include "Notifier.h"
#include "RequestStore.h"

#include <QStringList>

class RecordingNotifier : public Notifier
{
public:
    void message(const QString& text) override { shown.append(text); }
    QStringList shown;
};

struct RecordingRequestStore {
    RecordingRequestStore() { store.notifier = &notifier; }
    RecordingNotifier notifier;
    RequestStore store;
};
