// How the store tells the user of a failed write: the application supplies a notifier that
// shows a message box; tests supply one that records.
#pragma once

#include <QString>

class Notifier
{
public:
    virtual ~Notifier() = default;
    virtual void message(const QString& text) = 0;
};
