// How well one colour reads on another, by the contrast ratio of the Web Content Accessibility
// Guidelines, and a colour moved just far enough to read.
#pragma once

#include <QColor>

// The least contrast at which text still reads, as the guidelines ask of large or bold text and
// of the parts of a control.
constexpr double ReadableContrast = 3.0;

// The relative luminance of a colour, from 0 for black to 1 for white.
double relativeLuminance(const QColor& color);

// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter of the two: 1 for equal colours, 21 for black on
// white; the order of the two does not matter.
double contrastRatio(const QColor& first, const QColor& second);

// The colour itself when it reaches the ratio on the background; otherwise the colour of the same
// hue and saturation, darkened on a light background or lightened on a dark one, that is nearest
// to it and reaches the ratio (black or white when none short of them does).
QColor readableOn(const QColor& color, const QColor& background,
                  double minimumRatio = ReadableContrast);
