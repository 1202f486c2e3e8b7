#include "common/Contrast.h"

#include <cmath>

namespace {

double linearChannel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// A background reads better under dark text when black stands out on it more than white does.
bool darkTextReadsBetter(const QColor& background)
{
    return contrastRatio(background, Qt::black) >= contrastRatio(background, Qt::white);
}

} // namespace

double relativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
           0.0722 * linearChannel(rgb.blueF());
}

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Lightness moves the colour's luminance one way only, so the nearest lightness that reads is
// found one step at a time from the colour's own towards black or white.
QColor readableOn(const QColor& color, const QColor& background, double minimumRatio)
{
    if (contrastRatio(color, background) >= minimumRatio)
        return color;
    const QColor hsl = color.toHsl();
    const int step = darkTextReadsBetter(background) ? -1 : 1;
    for (int lightness = hsl.lightness() + step; lightness >= 0 && lightness <= 255;
         lightness += step) {
        const QColor moved = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).toRgb();
        if (contrastRatio(moved, background) >= minimumRatio)
            return moved;
    }
    return step < 0 ? QColor(Qt::black) : QColor(Qt::white);
}
