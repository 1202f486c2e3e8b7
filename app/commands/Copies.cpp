// The three copies of the current request to the clipboard, as ready lines of a reply.
#include "app/commands/RequestCommands.h"

#include "app/list/ListCursor.h"
#include "app/list/RequestList.h"
#include "app/list/RequestListModel.h"
#include "common/Dialogs.h"
#include "store/DbError.h"
#include "store/Schema.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The clipboard takes the text only once every value in it has been read: a request that cannot
// be read (another program holds the file) leaves the clipboard as it was.
void copyToClipboard(const std::function<QString()>& readText)
{
    QString text;
    try {
        text = readText();
    } catch (const RowReadError&) {
        Dialogs::current().message(RequestCommands::tr("Ошибка чтения данных из БД!"));
        return;
    }
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

QString RequestCommands::currentText(const QString& column) const
{
    return m_list.requests().value(m_list.cursor().row(), column).asString();
}

void RequestCommands::copyReplyLine()
{
    copyToClipboard([this] {
        const QString partNumber = currentText(Schema::PartNumber);
        const QString name = currentText(Schema::Name);
        const QString price = currentText(Schema::SalePrice);
        const QString currency = currentText(Schema::Currency);
        const QString terms = currentText(Schema::DeliveryTerms);
        return tr(" %1 |  %2 | Цена: %3 %4 | Срок поставки: %5")
            .arg(partNumber, name, price, currency, terms);
    });
}

void RequestCommands::copyPartNumberAndName()
{
    copyToClipboard([this] {
        const QString partNumber = currentText(Schema::PartNumber);
        const QString name = currentText(Schema::Name);
        return u' ' + partNumber + u" |  "_s + name;
    });
}

void RequestCommands::copyPartNumber()
{
    copyToClipboard([this] { return currentText(Schema::PartNumber); });
}
