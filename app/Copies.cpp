// The three copies of the current request to the clipboard, as ready lines of a reply.
#include "MainWindow.h"

#include "RequestStore.h"
#include "Schema.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

QString currentText(const Query& list, const QString& fieldName)
{
    return list.fieldByName(fieldName).asString();
}

} // namespace

// An empty field keeps its place: the separators and captions are copied all the same.
void MainWindow::copyReplyLine()
{
    const QString partNumber = currentText(store.list, Schema::PartNumber);
    const QString name = currentText(store.list, Schema::Name);
    const QString price = currentText(store.list, Schema::SalePrice);
    const QString currency = currentText(store.list, Schema::Currency);
    const QString terms = currentText(store.list, Schema::DeliveryTerms);
    // The five texts go in through one arg() call, which fills the markers in a single pass. With
    // chained calls, a name such as "Kit %3" would have its own "%3" replaced by the price.
    QGuiApplication::clipboard()->setText(tr(" %1 |  %2 | Цена: %3 %4 | Срок поставки: %5")
                                              .arg(partNumber, name, price, currency, terms));
}

void MainWindow::copyPartNumberAndName()
{
    const QString partNumber = currentText(store.list, Schema::PartNumber);
    const QString name = currentText(store.list, Schema::Name);
    // With part number A1 and name Bolt this gives " A1 |  Bolt", the same beginning as the full
    // reply line.
    QGuiApplication::clipboard()->setText(u' ' + partNumber + u" |  "_s + name);
}

void MainWindow::copyPartNumber()
{
    QGuiApplication::clipboard()->setText(currentText(store.list, Schema::PartNumber));
}
