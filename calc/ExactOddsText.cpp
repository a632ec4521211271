#include "ExactOddsText.h"

#include <algorithm>
#include <charconv>
#if defined(_LIBCPP_VERSION)
#include <locale.h>
#include <clocale>
#include <cstdio>
#endif
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "NumberText.h"

namespace calc {

// Every digit of a long double can take thousands of characters (its largest value has 4933
// whole digits), so the text is written into a buffer that grows until it fits.
#if defined(_LIBCPP_VERSION)
// libc++ 14 writes a long double through double, losing its last 11 bits, and libc++ 13 not at
// all. The C library's printf writes it exactly rounded, as libstdc++'s to_chars does; under the
// "C" locale, whatever locale the program has set.
std::string LongDoubleText(long double value, std::chars_format format, int precision) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    const char* const pattern = format == std::chars_format::fixed ? "%.*Lf" : "%.*Le";
    std::string text(256, '\0');
    const locale_t previous = uselocale(cLocale);
    int length = std::snprintf(text.data(), text.size(), pattern, precision, value);
    if (length >= 0 && static_cast<std::size_t>(length) >= text.size()) {
        text.resize(static_cast<std::size_t>(length) + 1);
        length = std::snprintf(text.data(), text.size(), pattern, precision, value);
    }
    uselocale(previous);
    if (length < 0 || static_cast<std::size_t>(length) >= text.size()) {
        throw std::invalid_argument("a number that cannot be written");
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}
#else
std::string LongDoubleText(long double value, std::chars_format format, int precision) {
    std::string text(256, '\0');
    for (;;) {
        const auto [end, error] =
            std::to_chars(text.data(), text.data() + text.size(), value, format, precision);
        if (error == std::errc{}) {
            text.resize(static_cast<std::size_t>(end - text.data()));
            return text;
        }
        text.resize(text.size() * 2);
    }
}
#endif

namespace {

// 100 times a double is then exact, so a probability just below 1 never reads as 100.
static_assert(std::numeric_limits<long double>::digits >= 60);

// Adds one in the last place of a string of digits; "99" becomes "100".
void IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// A long double whose lowest bit is at least 2^-100 is written here to its last digit, so that
// rounding half up gives 3,13 for 3.125, as the tally rounds, not the 3,12 of ties to even.
constexpr int kExactDecimals = 100;

std::string ExactFixed(long double value) {
    return LongDoubleText(value, std::chars_format::fixed, kExactDecimals);
}

// The exact digits rounded half up to at most `decimals` decimals, trailing zeros and a bare
// point dropped.
std::string RoundedFixed(const std::string& exact, int decimals) {
    const auto point = exact.find('.');
    std::string digits = exact.substr(0, point) + exact.substr(point + 1, decimals);
    if (exact[point + 1 + decimals] >= '5') {
        IncrementDigits(digits);
    }
    std::string text = digits.substr(0, digits.size() - decimals);
    std::string fraction = digits.substr(digits.size() - decimals);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (!fraction.empty()) {
        text += "." + fraction;
    }
    return text;
}

// "12.5" with the given separator and two decimals: "12,50"; "7" becomes "7,00".
std::string WithTwoDecimals(const std::string& text, std::string_view decimalSeparator) {
    const auto point = text.find('.');
    if (point == std::string::npos) {
        return text + std::string(decimalSeparator) + "00";
    }
    const std::string fraction = text.substr(point + 1);
    return text.substr(0, point) + std::string(decimalSeparator) + fraction +
           std::string(2 - fraction.size(), '0');
}

std::string Grouped(std::int64_t amount) {
    return GroupThousands(IntText(amount));
}

}  // namespace

namespace {

// Below this many percent a chance is written as under it: far beyond any player's concern, and
// its digits would run past the width of any column.
constexpr long double kLeastPercentShown = 1e-6L;
constexpr int kLeastSignificantDigits = 2;
constexpr int kMostSignificantDigits = 6;
// The digits a mean of the exact model carries: its probabilities are sums of doubles.
constexpr int kMeanSignificantDigits = 15;

// The first `count` significant digits of a positive value, rounded half up, and the decimal
// exponent of the first of them.
std::pair<std::string, int> SignificantDigits(long double value, int count) {
    const std::string scientific =
        LongDoubleText(value, std::chars_format::scientific, kExactDecimals);
    const auto exponentAt = scientific.find('e');
    int exponent = std::stoi(scientific.substr(exponentAt + 1));
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, count - 1);
    if (scientific[static_cast<std::size_t>(count) + 1] >= '5') {
        IncrementDigits(digits);
        if (static_cast<int>(digits.size()) > count) {
            digits.pop_back();
            ++exponent;
        }
    }
    return {digits, exponent};
}

// A probability in percent, with `significantDigits` digits below 1 %.
std::string PercentWithDigits(double probability, std::string_view decimalSeparator,
                              int significantDigits) {
    // Sums of rounded probabilities may pass 1 by a few units in the last place.
    constexpr double kRoundingExcess = 1e-9;
    if (!(probability >= 0 && probability <= 1 + kRoundingExcess)) {
        throw std::invalid_argument("a probability must be 0 to 1");
    }
    const std::string separator(decimalSeparator);
    if (probability == 0) {
        return "0";
    }
    if (probability >= 1) {
        return "100";
    }
    const long double percent = 100.0L * probability;
    if (percent < kLeastPercentShown) {
        return Joined({"< 0", separator, "000001"});
    }
    if (percent < 1) {
        const auto [digits, exponent] = SignificantDigits(percent, significantDigits);
        if (exponent < 0) {
            return Joined({"0", separator, std::string(-exponent - 1, '0'), digits});
        }
    }
    const std::string text = RoundedFixed(ExactFixed(percent), 2);
    if (text == "100") {
        return Joined({"> 99", separator, "99"});
    }
    return WithTwoDecimals(text, separator);
}

}  // namespace

std::string PercentText(double probability, std::string_view decimalSeparator) {
    return PercentWithDigits(probability, decimalSeparator, kLeastSignificantDigits);
}

std::vector<std::string> PercentColumnTexts(const std::vector<double>& probabilities,
                                            std::string_view decimalSeparator) {
    for (int digits = kLeastSignificantDigits;; ++digits) {
        std::vector<std::string> texts;
        texts.reserve(probabilities.size());
        for (const double probability : probabilities) {
            texts.push_back(PercentWithDigits(probability, decimalSeparator, digits));
        }
        if (digits == kMostSignificantDigits) {
            return texts;
        }
        // Two different chances below 1 % that read the same get more digits, all of them.
        bool apart = true;
        for (std::size_t i = 0; i < probabilities.size() && apart; ++i) {
            for (std::size_t j = i + 1; j < probabilities.size() && apart; ++j) {
                apart = probabilities[i] == probabilities[j] || texts[i] != texts[j] ||
                        100.0L * probabilities[i] >= 1 || texts[i].starts_with("<");
            }
        }
        if (apart) {
            return texts;
        }
    }
}

std::string MeanAmountText(long double mean, std::string_view decimalSeparator) {
    if (!(mean >= 0) || std::isinf(mean)) {
        throw std::invalid_argument("a mean amount must be finite and not negative");
    }
    const std::string text = RoundedFixed(ExactFixed(mean), 2);
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    const int wholeDigits = static_cast<int>(whole.size());
    if (wholeDigits + 2 <= kMeanSignificantDigits) {
        return GroupThousands(whole) + WithTwoDecimals(text, decimalSeparator).substr(whole.size());
    }
    // Only the digits the computation carries, in whole units; the places beyond them are zeros.
    const int shown = std::min(wholeDigits, kMeanSignificantDigits);
    const auto [digits, exponent] = SignificantDigits(mean, shown);
    return GroupThousands(digits + std::string(exponent + 1 - shown, '0'));
}

std::string ColumnAmountText(long double mean, std::string_view decimalSeparator) {
    const std::string text = MeanAmountText(mean, decimalSeparator);
    if (text.find(decimalSeparator) != std::string::npos) {
        return text;
    }
    // Past 13 whole digits: the 15 significant digits, those after the point as decimals.
    const auto [digits, exponent] = SignificantDigits(mean, kMeanSignificantDigits);
    const auto wholeDigits = static_cast<std::size_t>(exponent + 1);
    std::string whole = digits.substr(0, std::min(wholeDigits, digits.size()));
    whole.append(wholeDigits - whole.size(), '0');
    std::string fraction = wholeDigits < digits.size() ? digits.substr(wholeDigits) : "";
    fraction.append(2 - std::min<std::size_t>(fraction.size(), 2), '0');
    return Joined({GroupThousands(whole), decimalSeparator, fraction.substr(0, 2)});
}

std::string CountText(std::int64_t count, std::string_view one, std::string_view few,
                      std::string_view many) {
    const std::int64_t lastTwo = count % 100;
    const std::int64_t last = count % 10;
    std::string_view noun = many;
    if (last == 1 && lastTwo != 11) {
        noun = one;
    } else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) {
        noun = few;
    }
    return GroupThousands(IntText(count)) + " " + std::string(noun);
}

std::string ItemCountText(std::int64_t count) {
    return CountText(count, "предмет", "предмета", "предметов");
}

std::vector<std::string> AlignedOnSeparator(const std::vector<std::string>& texts,
                                            std::string_view decimalSeparator) {
    std::vector<std::size_t> before(texts.size());
    std::vector<std::size_t> after(texts.size());
    std::size_t mostBefore = 0;
    std::size_t mostAfter = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i];
        const auto at = text.find(decimalSeparator);
        const std::size_t split = at == std::string::npos ? text.size() : at;
        before[i] = CharacterCount(std::string_view(text).substr(0, split));
        after[i] = CharacterCount(std::string_view(text).substr(split));
        mostBefore = std::max(mostBefore, before[i]);
        mostAfter = std::max(mostAfter, after[i]);
    }
    std::vector<std::string> aligned;
    aligned.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        aligned.push_back(std::string(mostBefore - before[i], ' ') + texts[i] +
                          std::string(mostAfter - after[i], ' '));
    }
    return aligned;
}

std::size_t CharacterCount(std::string_view text) {
    // Every byte but a UTF-8 continuation byte starts a character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

TextTable LevelTable(const ExactOdds& odds, std::string_view decimalSeparator) {
    TextTable table;
    table.columns = {
        {{"уровень", ""}, false}, {{"закончится", "на нем"}, true}, {{"на нем", "или выше"}, true}};
    std::vector<double> endsHere;
    std::vector<double> endsHereOrHigher;
    for (int level = 3; level <= kMaxLevel; ++level) {
        endsHere.push_back(odds.levels[static_cast<std::size_t>(level)].endsHere);
        endsHereOrHigher.push_back(odds.levels[static_cast<std::size_t>(level)].endsHereOrHigher);
    }
    // Column by column, so that rare levels read apart with one number of digits.
    const std::vector<std::string> hereTexts = PercentColumnTexts(endsHere, decimalSeparator);
    const std::vector<std::string> higherTexts =
        PercentColumnTexts(endsHereOrHigher, decimalSeparator);
    for (std::size_t row = 0; row < hereTexts.size(); ++row) {
        table.rows.push_back({Joined({"+", IntText(static_cast<std::int64_t>(row) + 3)}),
                              hereTexts[row] + "%", higherTexts[row] + "%"});
    }
    return table;
}

std::vector<std::string> ExactOddsLines(const ExactOdds& odds, std::string_view decimalSeparator) {
    const auto mean = [&](long double amount) { return MeanAmountText(amount, decimalSeparator); };
    const ExactOddsSettings& settings = odds.settings;
    const MoneyNeededOdds& money = odds.moneyNeeded;

    std::vector<std::string> lines;
    lines.push_back("-------------Шансы-------------");
    for (const std::vector<std::string>& row : LevelTable(odds, decimalSeparator).rows) {
        lines.push_back(row[0] + " : " + row[1] + " (на " + row[0] + " или выше: " + row[2] + ")");
    }
    lines.push_back("-----------В среднем-----------");
    lines.push_back("На покупку " + Grouped(settings.itemCount) + " предмета(ов) по " +
                    Grouped(settings.money.itemPrice) + " адден нужно " + Grouped(odds.itemsCost) +
                    " адден");
    lines.push_back("На покупку " + Grouped(std::int64_t{settings.itemCount} * 3) +
                    " скролов для заточки " + Grouped(settings.itemCount) +
                    " предметов до уровня +3 нужно " + Grouped(odds.scrollsToPlus3Cost) + " адден");
    lines.push_back("На покупку в среднем " + mean(odds.meanScrollsAfterPlus3) +
                    " скролов для заточки предметов после уровня +3 нужно " +
                    mean(odds.meanScrollsAfterPlus3Cost) + " адден");
    lines.push_back("Для начала заточки необходимо иметь в среднем " + mean(money.mean) + " адден");
    lines.push_back("От сломанных предметов останеться кристаллов в среднем на сумму " +
                    mean(odds.meanCrystalValue) + " аденн");
    lines.push_back("У нас останется в среднем " + mean(odds.meanItemsLeft) + " предмета(ов)");
    lines.push_back("---------Сколько иметь---------");
    const std::pair<const char*, std::int64_t> suffices[] = {
        {"с вероятностью 50%", money.median},
        {"с вероятностью 90%", money.p90},
        {"с вероятностью 99%", money.p99},
        {"наверняка", money.max},
    };
    for (const auto& [chance, amount] : suffices) {
        lines.push_back(std::string("Чтобы на всю заточку хватило ") + chance + ", нужно иметь " +
                        Grouped(amount) + " адден");
    }
    lines.push_back("-------------Финиш-------------");
    return lines;
}

}  // namespace calc
