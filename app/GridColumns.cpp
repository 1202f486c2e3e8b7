#include "GridColumns.h"

using namespace Qt::Literals::StringLiterals;

QList<GridColumn> designedGridColumns()
{
    return {
        {u"Art"_s, u"Партномер"_s, 80, true},      {u"Name"_s, u"Наименование"_s, 255, true},
        {u"PriceP"_s, u"Продажа"_s, 70, true},     {u"PriceZ"_s, u"Закуп"_s, 70, true},
        {u"Valuta"_s, u"Валюта"_s, 50, true},      {u"Who"_s, u"Кто просил"_s, 100, true},
        {u"Gde"_s, u"Где нашел"_s, 100, true},     {u"DateP"_s, u"Дата Цены"_s, 80, true},
        {u"DateZ"_s, u"Дата Запроса"_s, 80, true}, {u"Flag1"_s, QString(), 0, false},
    };
}
