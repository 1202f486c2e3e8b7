// A stored text as the window shows it and the export writes it: a NUL, which no font draws and
// many programs take for the text's end, shows as the replacement character "�". A server log,
// which cannot hold a NUL, is given the same text in its place.
#pragma once

#include <QString>

QString visibleText(QString text);
