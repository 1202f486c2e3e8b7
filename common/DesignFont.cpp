/*
 * Resizes a window's font in pixels, leaving its family and other attributes alone.
 */
#include "common/DesignFont.h"

#include <QWidget>

namespace {

constexpr int DesignFontPixels = 11;

} // namespace

void useDesignFont(QWidget* window)
{
    QFont font = window->font();
    font.setPixelSize(DesignFontPixels);
    window->setFont(font);
}
