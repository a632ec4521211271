/*
 * Reads the environment locale's decimal point, copied before LC_NUMERIC is set back to "C".
 */
#include <clocale>

#include "UserLocale.h"

namespace runner {

std::string LocaleDecimalSeparator() {
    std::setlocale(LC_NUMERIC, "");
    std::string separator = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return separator.empty() ? "." : separator;
}

}  // namespace runner
