// Small helpers for windows laid out at fixed positions: a named control put at its place, and
// a named menu item.
#pragma once

#include <QMenu>
#include <QRect>
#include <QString>
#include <QWidget>

template <typename Widget> Widget* placed(Widget* widget, const QString& name, const QPoint& at)
{
    widget->setObjectName(name);
    widget->move(at);
    return widget;
}

template <typename Widget>
Widget* placed(Widget* widget, const QString& name, const QRect& geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

inline QAction* menuItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}
