// enchant-run: one START of the calculator without its window. The settings come from the
// command line, the log goes to standard output, one line per line.

#include <charconv>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EnchantRun.h"
#include "NumberText.h"
#include "RandomSource.h"
#include "RunHost.h"

namespace {

constexpr std::string_view kUsage =
    R"(Usage: enchant-run [options]
Runs the enchanting calculation once and prints its log.

  --item-price D          price of one item (1 to 12 digits, default 0)
  --scroll-price D        price of an ordinary scroll (default 0)
  --blessed-price D       price of a blessed scroll (default 0)
  --crystals D            crystals left by a broken item (default 0)
  --crystal-price D       price of one crystal (default 0)
  --items N               items in the batch, 1 to 30 (default 15)
  --chance N              chance of success in percent, 1 to 100 (default 40)
  --experiments N         experiments, 1 to 1000 (default 100)
  --blessed               use blessed scrolls after +3
  --seed N                seed of the random source, 0 to 18446744073709551615 (default: clock)
  --decimal-separator S   decimal separator of the shares (default: the locale's)
  --help                  show this text
)";

struct UsageError {
    std::string message;
};

struct Settings {
    // Money fields as the window holds them: twelve digits in four groups.
    std::string itemPrice = "000'000'000'000";
    std::string scrollPrice = itemPrice;
    std::string blessedPrice = itemPrice;
    std::string crystals = itemPrice;
    std::string crystalPrice = itemPrice;
    std::int32_t items = 15;
    std::int32_t chance = 40;
    std::int32_t experiments = 100;
    bool blessed = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> decimalSeparator;
};

class CommandLineHost : public calc::RunHost {
  public:
    explicit CommandLineHost(const Settings& settings) : settings_(settings) {}

    std::string MoneyFieldText(calc::MoneyField field) override {
        switch (field) {
            case calc::MoneyField::ItemPrice:
                return settings_.itemPrice;
            case calc::MoneyField::ScrollPrice:
                return settings_.scrollPrice;
            case calc::MoneyField::BlessedScrollPrice:
                return settings_.blessedPrice;
            case calc::MoneyField::CrystalsPerItem:
                return settings_.crystals;
            case calc::MoneyField::CrystalPrice:
                return settings_.crystalPrice;
        }
        return {};
    }
    std::int32_t CountValue(calc::CountField field) override {
        switch (field) {
            case calc::CountField::ItemCount:
                return settings_.items;
            case calc::CountField::ChancePercent:
                return settings_.chance;
            case calc::CountField::Experiments:
                return settings_.experiments;
            case calc::CountField::KeepCount:
                return 1;
        }
        return 1;
    }
    bool BlessedAfterPlus3() override { return settings_.blessed; }
    void ClearLog() override { lines_.clear(); }
    void AppendLogLine(std::string line) override { lines_.push_back(std::move(line)); }
    void SetLogVisible(bool) override {}
    void SetProgressCaption(std::string) override {}
    void ProcessPendingMessages() override {}

    void PrintLog() const {
        std::string text;
        for (const auto& line : lines_) {
            text.append(line).push_back('\n');
        }
        std::fwrite(text.data(), 1, text.size(), stdout);
    }

  private:
    const Settings& settings_;
    std::vector<std::string> lines_;
};

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string MoneyFieldText(std::string_view option, std::string_view value) {
    if (!AllDigits(value) || value.size() > 12) {
        throw UsageError{std::string(option) + " takes 1 to 12 digits"};
    }
    const std::string digits = std::string(12 - value.size(), '0') + std::string(value);
    return digits.substr(0, 3) + "'" + digits.substr(3, 3) + "'" + digits.substr(6, 3) + "'" +
           digits.substr(9, 3);
}

template <typename Number>
Number WholeNumber(std::string_view option, std::string_view value, Number low, Number high) {
    const std::string accepted = std::string(option) + " takes a whole number from " +
                                 std::to_string(low) + " to " + std::to_string(high);
    Number number{};
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (!AllDigits(value) || error != std::errc{} || end != value.data() + value.size() ||
        number < low || number > high) {
        throw UsageError{accepted};
    }
    return number;
}

// Returns nothing when --help was asked for.
std::optional<Settings> ParseCommandLine(const std::vector<std::string_view>& arguments) {
    Settings settings;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (option == "--help") {
            return std::nullopt;
        }
        if (option == "--blessed") {
            settings.blessed = true;
            continue;
        }
        // A missing value reads as empty, which every option refuses with what it accepts.
        const auto value = [&]() -> std::string_view {
            return i + 1 < arguments.size() ? arguments[++i] : std::string_view{};
        };
        if (option == "--item-price") {
            settings.itemPrice = MoneyFieldText(option, value());
        } else if (option == "--scroll-price") {
            settings.scrollPrice = MoneyFieldText(option, value());
        } else if (option == "--blessed-price") {
            settings.blessedPrice = MoneyFieldText(option, value());
        } else if (option == "--crystals") {
            settings.crystals = MoneyFieldText(option, value());
        } else if (option == "--crystal-price") {
            settings.crystalPrice = MoneyFieldText(option, value());
        } else if (option == "--items") {
            settings.items = WholeNumber<std::int32_t>(option, value(), 1, 30);
        } else if (option == "--chance") {
            settings.chance = WholeNumber<std::int32_t>(option, value(), 1, 100);
        } else if (option == "--experiments") {
            settings.experiments = WholeNumber<std::int32_t>(option, value(), 1, 1000);
        } else if (option == "--seed") {
            settings.seed = WholeNumber<std::uint64_t>(option, value(), 0,
                                                       std::numeric_limits<std::uint64_t>::max());
        } else if (option == "--decimal-separator") {
            settings.decimalSeparator = std::string(value());
            if (settings.decimalSeparator->empty()) {
                throw UsageError{"--decimal-separator takes a text of one or more characters"};
            }
        } else {
            throw UsageError{"unknown option '" + std::string(option) + "' (see --help)"};
        }
    }
    return settings;
}

std::string LocaleDecimalSeparator() {
    std::setlocale(LC_NUMERIC, "");
    std::string separator = std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    return separator.empty() ? "." : separator;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Settings> settings;
    try {
        settings = ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "enchant-run: " << error.message << '\n';
        return 2;
    }
    if (!settings) {
        std::cout << kUsage;
        return 0;
    }

    CommandLineHost host(*settings);
    calc::SeededRandom random(settings->seed.value_or(calc::ClockSeed()));
    try {
        calc::Run(host, random, settings->decimalSeparator.value_or(LocaleDecimalSeparator()));
    } catch (const calc::ConversionError& error) {
        host.PrintLog();
        std::fflush(stdout);
        std::cerr << error.what() << '\n';
        return 1;
    }
    host.PrintLog();
    return 0;
}
