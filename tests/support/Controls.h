// A window's control found by its object name, as a user names it by what it does. A test that
// asks for a control the window does not have stops at once with the name it asked for.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

template <class Control> Control* child(const QObject& window, const QString& name)
{
    auto* control = window.findChild<Control*>(name);
    if (!control)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()),
               Control::staticMetaObject.className(), qPrintable(name));
    return control;
}

// The object names that more than one of a window's controls carry, each once; such a name
// would find either control. Qt's own parts of a control (named qt_...) are left out.
inline QStringList repeatedControlNames(const QObject& window)
{
    QStringList seen;
    QStringList repeated;
    for (const QObject* control : window.findChildren<QObject*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (seen.contains(name) && !repeated.contains(name))
            repeated.append(name);
        seen.append(name);
    }
    return repeated;
}
