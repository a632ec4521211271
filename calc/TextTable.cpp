#include "TextTable.h"

namespace calc {

namespace {

// The first letter as a capital; the names are Latin or Cyrillic, the latter two bytes in UTF-8.
void Capitalize(std::string& text) {
    if (text.empty()) {
        return;
    }
    auto byte = [&text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    if (byte(0) >= 'a' && byte(0) <= 'z') {
        text[0] = static_cast<char>(byte(0) - 'a' + 'A');
    } else if (text.size() >= 2 && byte(0) == 0xD0 && byte(1) >= 0xB0 && byte(1) <= 0xBF) {
        text[1] = static_cast<char>(byte(1) - 0x20);  // а to п
    } else if (text.size() >= 2 && byte(0) == 0xD1 && byte(1) >= 0x80 && byte(1) <= 0x8F) {
        text[0] = static_cast<char>(0xD0);  // р to я
        text[1] = static_cast<char>(byte(1) + 0x20);
    }
}

}  // namespace

std::string HeadingOf(const TextColumn& column) {
    std::string heading = column.name[0];
    if (!column.name[1].empty()) {
        heading += ' ';
        heading += column.name[1];
    }
    Capitalize(heading);
    return heading;
}

}  // namespace calc
