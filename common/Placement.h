// Small helpers for building windows: a named control, a control given its designed size or the
// more its caption needs, a named menu item, and a window centred on its screen.
#pragma once

#include <QMenu>
#include <QScreen>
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

// The whole frame, title bar included, in the middle of the screen's available area.
inline void centreOnScreen(QWidget& window)
{
    const QRect available = window.screen()->availableGeometry();
    QRect frame = window.frameGeometry();
    frame.moveCenter(available.center());
    window.move(frame.topLeft());
}
