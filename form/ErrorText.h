#pragma once

#include <string>
#include <string_view>

namespace form {

// The message of an exception that left an event handler, as its error box shows it: a full stop
// appended when the last character's code is above that of the full stop. Text is UTF-8, so the
// last byte of any character beyond ASCII counts as above it.
std::string ErrorBoxText(std::string_view message);

// What the box says of an exception that carries no message.
inline constexpr std::string_view kUnknownErrorText = "Unknown exception";

}  // namespace form
