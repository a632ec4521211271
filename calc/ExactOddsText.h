#pragma once

// The exact odds written as lines in the manner of the results log: Russian, amounts grouped
// with apostrophes, percentages with the given decimal separator.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ExactOdds.h"
#include "TextTable.h"

namespace calc {

// The value as std::to_chars writes a long double with the format and precision given: exactly
// rounded, '.' as the point, every digit however many.
std::string LongDoubleText(long double value, std::chars_format format, int precision);

// A probability from 0 to 1 as a percentage without the sign, in fixed notation: "0" and "100"
// only for exactly 0 and 1; from 1 % on two decimals ("12,50"), and "> 99,99" for what would
// round to 100; below 1 % two significant digits ("0,0094", "0,000046"), down to "< 0,000001".
// A sum that passes 1 by rounding reads 100; throws std::invalid_argument outside 0 to 1.
std::string PercentText(double probability, std::string_view decimalSeparator);

// The texts of a column of probabilities, as PercentText writes them, except that when two
// different chances below 1 % would read the same, the rare ones of the column get more
// significant digits (up to six) until they read apart.
std::vector<std::string> PercentColumnTexts(const std::vector<double>& probabilities,
                                            std::string_view decimalSeparator);

// A mean of a count or of money with two decimals ("23,33", "42'000,00"), the whole part grouped
// like the log's amounts; from 14 whole digits on, only the 15 significant digits the
// computation carries, the places beyond them zeros, and no decimals. Throws
// std::invalid_argument for a negative or infinite mean.
std::string MeanAmountText(long double mean, std::string_view decimalSeparator);

// A mean amount in a column of amounts: the digits MeanAmountText writes, but always with two
// decimals, so that amounts standing right line up on their separators whatever their size. With
// 14 whole digits the first decimal is the 15th digit carried and the second a zero; from 15
// whole digits on both are zeros ("133'738'894'409'840'000'000,00"). Throws as MeanAmountText.
std::string ColumnAmountText(long double mean, std::string_view decimalSeparator);

// A count with its noun in the form Russian gives it: one for 1, 21, 31..., few for 2-4,
// 22-24..., many for the rest and for 11-14: "1 предмет", "3 предмета", "11 предметов". The
// count is grouped like the log's amounts.
std::string CountText(std::int64_t count, std::string_view one, std::string_view few,
                      std::string_view many);
std::string ItemCountText(std::int64_t count);

// The texts padded with spaces on both sides so that their decimal separators, or their ends
// where they have none, stand one under the other in a fixed-width font, and all of them are of
// one width.
std::vector<std::string> AlignedOnSeparator(const std::vector<std::string>& texts,
                                            std::string_view decimalSeparator);

// Characters of a UTF-8 text, as a fixed-width font shows them.
std::size_t CharacterCount(std::string_view text);

// A row per level from +3 to +14: the level ("+3"), the chance of ending there and of ending
// there or higher, each as PercentColumnTexts writes its column, with the sign ("0,078%").
TextTable LevelTable(const ExactOdds& odds, std::string_view decimalSeparator);

// Level lines +3 to +14, the means of the summary lines, the items left, and the money to have
// for a 50 %, 90 % and 99 % chance, and for certainty, that it suffices for the whole enchanting.
std::vector<std::string> ExactOddsLines(const ExactOdds& odds, std::string_view decimalSeparator);

}  // namespace calc
