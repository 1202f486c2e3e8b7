// The three copies of the current request to the clipboard, as ready lines of a reply.
#include "TFmMain.h"

#include "Schema.h"
#include "Tdm1.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

QString currentText(const Query& list, const QString& fieldName)
{
    return list.fieldByName(fieldName).asString();
}

} // namespace

void TFmMain::mcANCSClick()
{
    const QString art = currentText(dm.Q1, Schema::Art);
    const QString name = currentText(dm.Q1, Schema::Name);
    const QString price = currentText(dm.Q1, Schema::PriceP);
    const QString currency = currentText(dm.Q1, Schema::Valuta);
    const QString terms = currentText(dm.Q1, Schema::Srok);
    QGuiApplication::clipboard()->setText(u' ' + art + u" |  "_s + name + u" | Цена: "_s + price +
                                          u' ' + currency + u" | Срок поставки: "_s + terms);
}

void TFmMain::mANClick()
{
    const QString art = currentText(dm.Q1, Schema::Art);
    const QString name = currentText(dm.Q1, Schema::Name);
    QGuiApplication::clipboard()->setText(u' ' + art + u" |  "_s + name);
}

void TFmMain::MenuItem1Click()
{
    QGuiApplication::clipboard()->setText(currentText(dm.Q1, Schema::Art));
}
