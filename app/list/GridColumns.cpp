/*
 * Holds the built-in column table and looks widths up in it, so a width always agrees with the
 * table. The table is built anew on each call, its titles translated at that moment.
 */
#include "app/list/GridColumns.h"

#include "store/Schema.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

QList<GridColumn> designedGridColumns()
{
    // The status entry comes without title or width; RequestGrid supplies both once the column is
    // shown.
    return {
        {Schema::PartNumber, QCoreApplication::translate("GridColumns", "Партномер"), 80, true},
        {Schema::Name, QCoreApplication::translate("GridColumns", "Наименование"), 255, true},
        {Schema::SalePrice, QCoreApplication::translate("GridColumns", "Продажа"), 70, true},
        {Schema::PurchasePrice, QCoreApplication::translate("GridColumns", "Закуп"), 70, true},
        {Schema::Currency, QCoreApplication::translate("GridColumns", "Валюта"), 50, true},
        {Schema::Customer, QCoreApplication::translate("GridColumns", "Кто просил"), 100, true},
        {Schema::Supplier, QCoreApplication::translate("GridColumns", "Где нашел"), 100, true},
        {Schema::PriceDate, QCoreApplication::translate("GridColumns", "Дата Цены"), 80, true},
        {Schema::RequestDate, QCoreApplication::translate("GridColumns", "Дата Запроса"), 80, true},
        {Schema::Status, QString(), 0, false},
    };
}

int designedColumnWidth(const QString& fieldName)
{
    // Schema::Name gives 255, and Schema::Status its designed 0, not the 64 an unlisted field gets
    // below.
    for (const GridColumn& column : designedGridColumns()) {
        if (column.fieldName == fieldName)
            return column.width;
    }
    return GridColumn().width;
}
