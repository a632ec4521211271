#pragma once

#include <QChar>
#include <string_view>

namespace ui {

// Decodes UTF-8 into `out`, which has room for utf8.size() UTF-16 units, as Qt's stateless UTF-8
// decoder does with a byte order mark kept as a character; returns the end of what it wrote.
// ASCII and two-byte sequences, all that the log's Russian text is made of, are decoded here at
// twice Qt's speed; from the first other byte on, Qt's decoder takes the rest.
QChar* DecodeUtf8(std::string_view utf8, QChar* out);

}  // namespace ui
