// The request editor's designed sizes. The editor has a fixed size, and at it every control has
// exactly these; a caption wider than its designed control widens the control.
#pragma once

#include <QMargins>
#include <QSize>

#include <array>

namespace RequestEditorDesign {

constexpr int ClientWidth = 449;
constexpr int FieldAreaHeight = 331;
constexpr int ButtonStripHeight = 35;
constexpr QSize Client(ClientWidth, FieldAreaHeight + ButtonStripHeight);

// The fields one under another, each below its caption.
constexpr QMargins FieldAreaMargins(16, 7, 16, 0);
struct CaptionedField {
    int captionHeight;
    int spaceBelow;
};
constexpr CaptionedField PartNumberField{17, 2};
constexpr CaptionedField NameField{17, 3};
constexpr CaptionedField CustomerField{16, 5};
constexpr CaptionedField SupplierField{14, 5};
constexpr CaptionedField PriceFields{18, 7};
constexpr CaptionedField DeliveryTermsField{16, 3};
constexpr QSize WideField(416, 21);
constexpr QSize DeliveryTermsEdit(416, 49);
constexpr QSize StatusChoice(417, 38);

// The price row: purchase price, its currency, sale price and the price's date side by side.
constexpr std::array<int, 3> PriceColumnWidths{112, 96, 104};
constexpr QSize PurchasePriceEdit(98, 21);
constexpr QSize CurrencyEdit(84, 21);
constexpr QSize SalePriceEdit(88, 21);

// ОК at the left, Отмена at the right under the fields' right edge.
constexpr QMargins ButtonStripMargins(16, 4, 17, 6);
constexpr QSize Button(120, 25);

} // namespace RequestEditorDesign
