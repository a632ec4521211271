#include "ExactOddsText.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "NumberText.h"

namespace calc {

namespace {

// 100 times a double is then exact, so a probability just below 1 never reads as 100.
static_assert(std::numeric_limits<long double>::digits >= 60);

std::string CharsText(long double value, std::chars_format format, int precision) {
    char buffer[256];
    const auto [end, error] =
        std::to_chars(std::begin(buffer), std::end(buffer), value, format, precision);
    if (error != std::errc{}) {
        throw std::invalid_argument("a number too long to write");
    }
    return {buffer, end};
}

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
    return CharsText(value, std::chars_format::fixed, kExactDecimals);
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

std::string WithSeparator(std::string text, std::string_view decimalSeparator) {
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.replace(point, 1, decimalSeparator);
    }
    return text;
}

std::string Grouped(std::int64_t amount) {
    return GroupThousands(IntText(amount));
}

}  // namespace

std::string PercentText(double probability, std::string_view decimalSeparator) {
    // Sums of rounded probabilities may pass 1 by a few units in the last place.
    constexpr double kRoundingExcess = 1e-9;
    if (!(probability >= 0 && probability <= 1 + kRoundingExcess)) {
        throw std::invalid_argument("a probability must be 0 to 1");
    }
    if (probability == 0) {
        return "0";
    }
    if (probability >= 1) {
        return "100";
    }
    const long double percent = 100.0L * probability;
    if (percent >= 0.01L) {
        // A probability below 1 is below 100 exactly, so enough decimals always show it.
        const std::string exact = ExactFixed(percent);
        for (int decimals = 2;; ++decimals) {
            std::string text = RoundedFixed(exact, decimals);
            if (text != "100") {
                return WithSeparator(std::move(text), decimalSeparator);
            }
        }
    }
    // Two significant digits of "d.ddd...e-XX", rounded half up.
    const std::string scientific =
        CharsText(percent, std::chars_format::scientific, kExactDecimals);
    const auto exponentAt = scientific.find('e');
    int exponent = std::stoi(scientific.substr(exponentAt + 1));
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, 1);
    if (scientific[3] >= '5') {
        IncrementDigits(digits);
        if (digits.size() > 2) {
            digits.pop_back();
            ++exponent;
        }
    }
    if (digits.back() == '0') {
        digits.pop_back();
    }
    if (exponent >= -4) {
        return "0" + std::string(decimalSeparator) + std::string(-exponent - 1, '0') + digits;
    }
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text.append(decimalSeparator).append(digits.substr(1));
    }
    return text + "E-" + std::to_string(-exponent);
}

std::string MeanAmountText(long double mean, std::string_view decimalSeparator) {
    if (!(mean >= 0) || std::isinf(mean)) {
        throw std::invalid_argument("a mean amount must be finite and not negative");
    }
    const std::string text = RoundedFixed(ExactFixed(mean), 2);
    const auto point = text.find('.');
    if (point == std::string::npos) {
        return GroupThousands(text);
    }
    return GroupThousands(text.substr(0, point)) + std::string(decimalSeparator) +
           text.substr(point + 1);
}

std::vector<std::string> ExactOddsLines(const ExactOdds& odds, std::string_view decimalSeparator) {
    const auto percent = [&](double probability) {
        return PercentText(probability, decimalSeparator) + "%";
    };
    const auto mean = [&](long double amount) { return MeanAmountText(amount, decimalSeparator); };
    const ExactOddsSettings& settings = odds.settings;
    const MoneyNeededOdds& money = odds.moneyNeeded;

    std::vector<std::string> lines;
    lines.push_back("-------------Шансы-------------");
    for (int level = 3; level <= kMaxLevel; ++level) {
        const LevelOdds& levelOdds = odds.levels[static_cast<std::size_t>(level)];
        const std::string levelText = "+" + IntText(level);
        lines.push_back(levelText + " : " + percent(levelOdds.endsHere) + " (на " + levelText +
                        " или выше: " + percent(levelOdds.endsHereOrHigher) + ")");
    }
    lines.push_back("-----------В среднем-----------");
    lines.push_back("На покупку " + Grouped(settings.itemCount) + " предмета(ов) по " +
                    Grouped(settings.itemPrice) + " адден нужно " + Grouped(odds.itemsCost) +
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
