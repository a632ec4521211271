#pragma once

// The user's regional settings, as the platform keeps them (UserLocalePosix.cpp,
// UserLocaleWin32.cpp).

#include <string>

namespace runner {

// The decimal separator of the user's locale in UTF-8; "." when it names none.
std::string LocaleDecimalSeparator();

}  // namespace runner
