#include "store/values/PartNumberSpelling.h"

#include <algorithm>
#include <optional>

namespace PartNumberSpelling {

namespace {

std::optional<Respelling> respellingOf(char32_t character)
{
    const auto found = std::find_if(
        Respellings.cbegin(), Respellings.cend(),
        [character](const Respelling& respelling) { return respelling.from == character; });
    return found == Respellings.cend() ? std::nullopt : std::optional<Respelling>(*found);
}

// The respelling of each ASCII byte, made once: most part numbers are ASCII alone. Any other
// character is looked up by its code point in the table itself.
class RespellingTable
{
public:
    RespellingTable()
    {
        for (int byte = 0; byte < 0x80; ++byte)
            m_ascii[size_t(byte)] = respellingOf(char32_t(byte));
    }

    const std::optional<Respelling>& ofAscii(uchar byte) const { return m_ascii[byte]; }

private:
    std::array<std::optional<Respelling>, 0x80> m_ascii;
};

// Writes the respelt character at `out` and returns where the next one goes. Never longer than
// the character it replaces.
char* writeRespelt(const std::optional<Respelling>& respelling, QByteArrayView sequence, char* out)
{
    if (!respelling)
        return std::copy(sequence.begin(), sequence.end(), out);
    if (respelling->to != 0)
        *out++ = respelling->to;
    return out;
}

qsizetype sequenceLength(uchar lead)
{
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The code point of one well-formed sequence of two or three bytes; none of four bytes is respelt.
char32_t codePointOf(QByteArrayView sequence)
{
    const auto continuation = [&sequence](qsizetype index) {
        return char32_t(uchar(sequence[index]) & 0x3F);
    };
    const auto lead = char32_t(uchar(sequence[0]));
    if (sequence.size() == 2)
        return ((lead & 0x1F) << 6) | continuation(1);
    if (sequence.size() == 3)
        return ((lead & 0x0F) << 12) | (continuation(1) << 6) | continuation(2);
    return 0;
}

// In well-formed UTF-8 every respelt character is found only where it begins, and respelling it
// leaves the text well-formed: one pass character by character gives what the chain gives.
void respellCharacters(QByteArrayView bytes, QByteArray& compared)
{
    static const RespellingTable table;
    compared.resize(bytes.size());
    char* out = compared.data();
    for (qsizetype at = 0; at < bytes.size();) {
        const uchar lead = uchar(bytes[at]);
        if (lead < 0x80) {
            out = writeRespelt(table.ofAscii(lead), bytes.sliced(at, 1), out);
            ++at;
            continue;
        }
        const QByteArrayView sequence = bytes.sliced(at, sequenceLength(lead));
        out = writeRespelt(respellingOf(codePointOf(sequence)), sequence, out);
        at += sequence.size();
    }
    compared.resize(out - compared.constData());
}

// The chain itself, a respelling after the other over the whole bytes, as replace() finds them.
void respellInTurn(QByteArrayView bytes, QByteArray& compared)
{
    compared = bytes.toByteArray();
    for (const Respelling& respelling : Respellings) {
        const QByteArray from = QString(QChar(respelling.from)).toUtf8();
        compared.replace(from,
                         respelling.to != 0 ? QByteArrayView(&respelling.to, 1) : QByteArrayView());
    }
}

} // namespace

QString respelt(QChar character)
{
    const std::optional<Respelling> respelling = respellingOf(character.unicode());
    if (!respelling)
        return QString(character);
    return respelling->to != 0 ? QString(QChar::fromLatin1(respelling->to)) : QString();
}

void setComparedBytes(QByteArrayView bytes, QByteArray& compared)
{
    if (bytes.isValidUtf8())
        respellCharacters(bytes, compared);
    else
        respellInTurn(bytes, compared);
}

} // namespace PartNumberSpelling
