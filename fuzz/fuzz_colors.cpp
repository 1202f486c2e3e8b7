// Any text as UTF-8 read as a colour: a colour it stands for is written so that it reads back as
// the same colour, and the ASCII case of the text's letters changes nothing.
#include "common/Colors.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

QString asciiUpper(QString text)
{
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<ColorValue> color = colorFromText(text);
    require(colorFromText(asciiUpper(text)) == color, "the ASCII case of a colour text counts",
            text);
    if (!color)
        return 0;
    const QString written = colorToText(*color);
    require(colorFromText(written) == color, "a written colour reads back as the same colour",
            text + u" -> "_s + written);
    return 0;
}
