#include "LogLine.h"

#include <charconv>

namespace calc {

namespace {

// The characters from first to last; libc++ 13 has no string_view constructor from two pointers.
std::string_view Between(const char* first, const char* last) {
    return {first, static_cast<std::size_t>(last - first)};
}

}  // namespace

LogLine& LogLine::Int(std::int64_t value) {
    char digits[24];
    return Text(Between(digits, std::to_chars(digits, digits + sizeof digits, value).ptr));
}

LogLine& LogLine::Grouped(std::int64_t value) {
    char digits[24];
    return GroupedDigits(Between(digits, std::to_chars(digits, digits + sizeof digits, value).ptr));
}

LogLine& LogLine::Grouped(UInt128 value) {
    if (value.high == 0) {
        char digits[24];
        return GroupedDigits(
            Between(digits, std::to_chars(digits, digits + sizeof digits, value.low).ptr));
    }
    return GroupedDigits(DecimalText(value));
}

// An apostrophe before every character with a multiple of three characters from it to the end,
// except the first: a leading '-' counts as a character, as it does for GroupThousands.
LogLine& LogLine::GroupedDigits(std::string_view digits) {
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0 && (count - i) % 3 == 0) {
            text_ += '\'';
        }
        text_ += digits[i];
    }
    return *this;
}

char* LogLine::AppendSignPlaces(std::int64_t attempts) {
    const std::size_t start = text_.size();
    text_.append(3 * static_cast<std::size_t>(attempts), ' ');
    return text_.data() + start;
}

}  // namespace calc
