/*
 * Decodes UTF-8 into UTF-16 in two stages. A hand-written loop handles the one- and two-byte
 * sequences. At the first byte it does not handle, Qt's stateless decoder takes over and writes
 * the rest after what the loop wrote.
 */
#include "Utf8Text.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace ui {

QChar* DecodeUtf8(std::string_view utf8, QChar* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* const end = in + utf8.size();
    while (in != end) {
        const unsigned char lead = *in;
        // An ASCII byte is its own UTF-16 unit.
        if (lead < 0x80) {
            *out++ = QChar(lead);
            ++in;
        } else if (lead >= 0xC2 && lead <= 0xDF && end - in >= 2 && (in[1] & 0xC0) == 0x80) {
            *out++ = QChar(static_cast<char16_t>(((lead & 0x1F) << 6) | (in[1] & 0x3F)));
            in += 2;
        } else {
            // Stops at a lead byte of three or four bytes, an overlong C0 or C1 lead, a stray
            // continuation byte, or a lead whose continuation is missing or cut off by the end.
            break;
        }
    }
    // The loop reached the end, so there is nothing left for Qt.
    if (in == end) {
        return out;
    }
    // Everything before is whole characters, so Qt starts afresh here as it would have gone on.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    // appendToBuffer writes from out onward and returns the end of what it wrote. For example,
    // "Ая" (D0 90 D1 8F) never gets here: the loop gives two QChars.
    return decoder.appendToBuffer(out, QByteArrayView(in, end - in));
}

}  // namespace ui
