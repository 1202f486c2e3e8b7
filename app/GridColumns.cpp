/*
 * Builds the list of the grid's columns, tying each schema field to its caption, in the order the
 * entries stand.
 */
#include "GridColumns.h"

#include "Schema.h"

using namespace Qt::Literals::StringLiterals;

QList<GridColumn> designedGridColumns()
{
    // The status entry alone has an empty caption, zero and false.
    return {
        {Schema::PartNumber, u"Партномер"_s, 80, true},
        {Schema::Name, u"Наименование"_s, 255, true},
        {Schema::SalePrice, u"Продажа"_s, 70, true},
        {Schema::PurchasePrice, u"Закуп"_s, 70, true},
        {Schema::Currency, u"Валюта"_s, 50, true},
        {Schema::Customer, u"Кто просил"_s, 100, true},
        {Schema::Supplier, u"Где нашел"_s, 100, true},
        {Schema::PriceDate, u"Дата Цены"_s, 80, true},
        {Schema::RequestDate, u"Дата Запроса"_s, 80, true},
        {Schema::Status, QString(), 0, false},
    };
}
