/*
 * Marks the window's title while the store reports its connection lost.
 */
#include "app/ConnectionTitle.h"

#include "store/RequestStore.h"

#include <QCoreApplication>
#include <QWidget>

void showLostConnectionInTitle(QWidget& window, RequestStore& store)
{
    // Both handlers start from this copy, so repeated losses add the suffix once; a title set
    // later is overwritten.
    const QString title = window.windowTitle();
    QObject::connect(&store, &RequestStore::connectionLost, &window, [&window, title] {
        window.setWindowTitle(
            title + QCoreApplication::translate("ConnectionTitle", " — нет связи с сервером"));
    });
    QObject::connect(&store, &RequestStore::connectionRestored, &window,
                     [&window, title] { window.setWindowTitle(title); });
}
