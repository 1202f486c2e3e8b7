// Any text as UTF-8: its search key keeps every UTF-16 code unit in place, so the key is as long
// as the text, and a key is its own key.
#include "fuzz/FuzzCheck.h"
#include "store/values/SearchKey.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString key = SearchKey(text);
    require(key.size() == text.size(), "the key has as many code units as the text", text);
    require(SearchKey(key) == key, "a key is its own key", text);
    return 0;
}
