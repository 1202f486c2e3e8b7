// The colours the program stores, e.g. the row colours of the request grid, and their text in
// the settings file. A colour value is a plain RGB colour, a system colour of the desktop or a
// role of the current theme; the named ones are written by name, the rest as a number.
#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>

#include <optional>

// $00BBGGRR for a plain colour (red in the low byte); $80000000 + n for the desktop's system
// colour n; a negative value (as signed 32 bits) for a theme role; or one of the two below.
using ColorValue = quint32;

// No colour at all.
constexpr ColorValue ColorNone = 0x1FFFFFFF;
// Whatever the control shows by default.
constexpr ColorValue ColorDefault = 0x20000000;

// The colour's name (such as "clRed" or "clBtnFace") when it has one, else "$" and the value in
// exactly 8 upper-case hexadecimal digits.
QString colorToText(ColorValue color);

// The colour a text stands for, or nothing when it stands for none. Only the first 255
// characters count. They are either a colour's name, in any case of its ASCII letters, or a
// number without blanks around it: decimal with an optional sign from -2^31 to 2^32 - 1 (a
// negative one taken modulo 2^32), or "$" and 1 to 8 hexadecimal digits.
std::optional<ColorValue> colorFromText(const QString& text);

// The plain value of the colour's red, green and blue, alpha dropped; ColorNone for an invalid
// colour.
ColorValue colorValueOf(const QColor& color);

// The colour to paint: a plain colour as it is; a system colour or a theme role by the palette's
// nearest role (a caption is the highlight, its text the highlighted text; the "Normal" theme
// group is Qt's Normal, i.e. Active, group; the grey of disabled text made readable on the grid
// and on silver). An invalid colour for ColorNone, ColorDefault and
// any value that names no colour, so that the caller keeps its own look.
QColor toQColor(ColorValue color, const QPalette& palette);

// The 20 plain colours that have names, black first, in the colour dialog's order.
QList<ColorValue> plainColors();
