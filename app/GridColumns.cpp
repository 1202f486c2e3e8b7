#include "GridColumns.h"

#include "Schema.h"

using namespace Qt::Literals::StringLiterals;

QList<GridColumn> designedGridColumns()
{
    return {
        {Schema::Art, u"Партномер"_s, 80, true},      {Schema::Name, u"Наименование"_s, 255, true},
        {Schema::PriceP, u"Продажа"_s, 70, true},     {Schema::PriceZ, u"Закуп"_s, 70, true},
        {Schema::Valuta, u"Валюта"_s, 50, true},      {Schema::Who, u"Кто просил"_s, 100, true},
        {Schema::Gde, u"Где нашел"_s, 100, true},     {Schema::DateP, u"Дата Цены"_s, 80, true},
        {Schema::DateZ, u"Дата Запроса"_s, 80, true}, {Schema::Flag1, QString(), 0, false},
    };
}
