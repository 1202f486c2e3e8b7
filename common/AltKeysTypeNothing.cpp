/*
 * Installs an event filter on an edit that swallows key presses which carry text while Alt is
 * held.
 */
#include "common/AltKeysTypeNothing.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

// Sees a key only once no shortcut has taken it.
class AltTextFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Keys without text, such as Alt+Left, pass through and keep working.
            if (key->modifiers().testFlag(Qt::AltModifier) && !key->text().isEmpty())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void refuseTextTypedWithAlt(QWidget* edit)
{
    // The edit is the filter's parent and deletes it with itself.
    edit->installEventFilter(new AltTextFilter(edit));
}
