// The filter panel's controls as the user sees them, each at its place in the panel: those of the
// highlight panel inside it count among the filter panel's own.
#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

struct PlacedControl {
    const QWidget* control;
    QRect geometry;
};

// However deep inside the panel the control lies.
inline QRect placeInPanel(const QWidget& panel, const QWidget& control)
{
    return {control.mapTo(&panel, QPoint(0, 0)), control.size()};
}

inline QList<PlacedControl> filterPanelControls(const QWidget& panel)
{
    QList<PlacedControl> placed;
    for (const QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->objectName() != QLatin1String("highlightPanel")) {
            placed.append({child, child->geometry()});
            continue;
        }
        for (const QWidget* control : child->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            placed.append({control, placeInPanel(panel, *control)});
    }
    return placed;
}
