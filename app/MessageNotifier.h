// Shows the store's failure messages as the program's plain message boxes.
#pragma once

#include "Dialogs.h"
#include "Notifier.h"

class MessageNotifier : public Notifier
{
public:
    void message(const QString& text) override { Dialogs::current().message(text); }
};
