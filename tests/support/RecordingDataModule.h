// A data module as the application sets it up, with a notifier that records every failure
// message instead of showing it.
#pragma once

#include "Notifier.h"
#include "Tdm1.h"

#include <QStringList>

class RecordingNotifier : public Notifier
{
public:
    void message(const QString& text) override { shown.append(text); }
    QStringList shown;
};

struct RecordingDataModule {
    RecordingDataModule() { dm.notifier = &notifier; }
    RecordingNotifier notifier;
    Tdm1 dm;
};
