#pragma once

// The exact odds written as lines in the manner of the results log: Russian, amounts grouped
// with apostrophes, percentages with the given decimal separator.

#include <string>
#include <string_view>
#include <vector>

#include "ExactOdds.h"

namespace calc {

// A probability from 0 to 1 as a percentage without the sign: 0 and 100 only for exactly 0 and
// 1; otherwise two decimals (more where two would round up to 100), and two significant digits
// below 0.01, in exponent form ("1,2E-7") below 0.0001 as the tally writes its shares.
// A sum that passes 1 by rounding reads 100; throws std::invalid_argument outside 0 to 1.
std::string PercentText(double probability, std::string_view decimalSeparator);

// A mean of a count or of money: rounded to two decimals, trailing zeros dropped, the whole part
// grouped like the log's amounts. Throws std::invalid_argument for a negative or infinite mean.
std::string MeanAmountText(long double mean, std::string_view decimalSeparator);

// Level lines +3 to +14, the means of the summary lines, the items left, and the money to have
// for a 50 %, 90 % and 99 % chance, and for certainty, that it suffices for the whole enchanting.
std::vector<std::string> ExactOddsLines(const ExactOdds& odds, std::string_view decimalSeparator);

}  // namespace calc
