// Small helpers for building windows: a named control, a control given its designed size or the
// more its caption needs, and a named menu item.
#pragma once

#include <QMenu>
#include <QSize>
#include <QString>
#include <QWidget>

#include <algorithm>

template <typename Widget> Widget* named(Widget* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A desktop font wider than the design must never cut a caption: the control keeps its designed
// size where the caption fits and grows wider where it does not.
inline QSize fittingSize(const QWidget* widget, const QSize& designed)
{
    return {std::max(designed.width(), widget->sizeHint().width()), designed.height()};
}

inline QAction* menuItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}
