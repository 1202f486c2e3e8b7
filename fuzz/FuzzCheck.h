// What the fuzz targets share: a failed property stops the run as a crash, so that libFuzzer
// keeps the input that broke it.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>

inline void require(bool holds, const char* what, const QString& detail = QString())
{
    if (holds)
        return;
    std::fprintf(stderr, "property broken: %s\n%s\n", what, detail.toUtf8().constData());
    __builtin_trap();
}
