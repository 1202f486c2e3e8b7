// A window's control found by its object name, as a user names it by what it does. A test that
// asks for a control the window does not have stops at once with the name it asked for.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

template <class Control> Control* child(const QObject& window, const QString& name)
{
    auto* control = window.findChild<Control*>(name);
    if (!control)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()),
               Control::staticMetaObject.className(), qPrintable(name));
    return control;
}
