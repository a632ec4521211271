/*
 * Turns the runner's arguments into a CommandLine: either Settings or a text to show for --help or
 * --version. Each option is registered through AddOption with a callback that converts its own
 * text as CLI11 reaches it and writes into the Settings that ParseCommandLine returns, so every
 * refusal is a UsageError in the runner's words. After the parse, ParseCommandLine checks the
 * arguments no option took, then the options that conflict with --exact. HelpFormatter renders the
 * help from the same table, with the exit statuses as its footer.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "UserText.h"

namespace runner {

namespace {

constexpr std::string_view kExitStatuses =
    "Exit status: 0 done, 1 a money field did not convert, 2 malformed command line,\n"
    "3 the output could not be written, 4 any other failure.\n";

bool AllDigits(std::string_view text) {
    // True only for at least one ASCII digit and nothing else, so an empty value, a sign, a space
    // or a non-ASCII digit all fail.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string MoneyFieldText(const std::string& option, std::string_view value) {
    // The empty value of an option given without one fails here, like thirteen digits.
    if (!AllDigits(value) || value.size() > 12) {
        throw UsageError(option + " takes 1 to 12 digits");
    }
    // Pads on the left to 12 digits and groups them by three: "1500" becomes "000000001500", then
    // "000'000'001'500".
    const std::string digits = std::string(12 - value.size(), '0') + std::string(value);
    return digits.substr(0, 3) + "'" + digits.substr(3, 3) + "'" + digits.substr(6, 3) + "'" +
           digits.substr(9, 3);
}

template <typename Number>
std::string RangeText(Number low, Number high) {
    return std::to_string(low) + " to " + std::to_string(high);
}

template <typename Number>
Number WholeNumber(const std::string& option, std::string_view value, Number low, Number high) {
    Number number{};
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // AllDigits turns away a leading minus that from_chars would take for a signed type; error
    // catches a value past the type's range, such as 20 digits for std::uint64_t; the bounds catch
    // "031" for 1 to 30, while "007" passes as 7.
    if (!AllDigits(value) || error != std::errc{} || end != value.data() + value.size() ||
        number < low || number > high) {
        throw UsageError(option + " takes a whole number from " + RangeText(low, high));
    }
    return number;
}

// Arguments that no option took are kept with what they looked like, to name them rightly.
class OptionTable : public CLI::App {
  public:
    using CLI::App::App;

    // Throws UsageError for the first argument left over; a "--" only ends the options.
    void CheckLeftovers() const {
        // missing_ holds the leftovers in command-line order, so the first unknown one is the one
        // named.
        for (const auto& [kind, text] : missing_) {
            switch (kind) {
                // A bare "--" ends the options but is no mistake, so it is skipped.
                case CLI::detail::Classifier::POSITIONAL_MARK:
                    continue;
                case CLI::detail::Classifier::LONG:
                case CLI::detail::Classifier::SHORT:
                    throw UsageError("unknown option '" + Printable(text) + "' (see --help)");
                default:
                    throw UsageError("unexpected argument '" + Printable(text) + "' (see --help)");
            }
        }
    }
};

// The help as one page: usage, one line per option of the table, the exit statuses.
class HelpFormatter : public CLI::Formatter {
  public:
    // 26 is the width of the column of option names and value names.
    HelpFormatter() { column_width(26); }
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        std::string text =
            "Usage: " + app->get_name() + " [options]\n" + app->get_description() + "\n\n";
        // Passing false renders each entry as an option, not as a positional argument.
        for (const CLI::Option* option : app->get_options()) {
            text += make_option(option, false);
        }
        return text + "\n" + app->get_footer();
    }
};

// Every option takes its values as text and converts them itself, as the command line gives
// them, so the first mistake is the one reported, in our words. A missing value reads as
// empty, which every option refuses with what it accepts.
using TakeValue = std::function<void(const std::string& option, const std::string& value)>;

void AddOption(CLI::App& app, const std::string& name, const std::string& valueName,
               const std::string& description, TakeValue take) {
    app.add_option(
           name,
           [name, take](const CLI::results_t& values) {
               for (const std::string& value : values) {
                   take(name, value);
               }
               return true;
           },
           description)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->trigger_on_parse()
        ->option_text(valueName);
}

void AddFlag(CLI::App& app, const std::string& name, const std::string& description,
             std::function<void()> take) {
    AddOption(app, name, "", description,
              [take](const std::string& option, const std::string& value) {
                  if (!value.empty()) {
                      throw UsageError(option + " takes no value");
                  }
                  take();
              });
    // Keeps a flag from taking the next argument as its value; a value it still gets is refused in
    // take.
    app.get_option(name)->type_size(0);
}

void AddMoneyOption(CLI::App& app, const std::string& name, const std::string& description,
                    std::string& field) {
    AddOption(app, name, "D", description + " (1 to 12 digits, default 0)",
              [&field](const std::string& option, const std::string& value) {
                  field = MoneyFieldText(option, value);
              });
}

template <typename Number>
void AddWholeNumberOption(CLI::App& app, const std::string& name, const std::string& description,
                          Number low, Number high, const std::string& byDefault, Number& field) {
    // The help line reads, e.g., "items in the batch, 1 to 30 (default 10)" when settings.items
    // starts at 10.
    AddOption(app, name, "N",
              description + ", " + RangeText(low, high) + " (default " + byDefault + ")",
              [&field, low, high](const std::string& option, const std::string& value) {
                  field = WholeNumber(option, value, low, high);
              });
}

void AddOptions(CLI::App& app, Settings& settings) {
    AddMoneyOption(app, "--item-price", "price of one item", settings.itemPrice);
    AddMoneyOption(app, "--scroll-price", "price of an ordinary scroll", settings.scrollPrice);
    AddMoneyOption(app, "--blessed-price", "price of a blessed scroll", settings.blessedPrice);
    AddMoneyOption(app, "--crystals", "crystals left by a broken item", settings.crystals);
    AddMoneyOption(app, "--crystal-price", "price of one crystal", settings.crystalPrice);
    // The defaults shown in the help are the values Settings holds before the parse.
    AddWholeNumberOption<std::int32_t>(app, "--items", "items in the batch", 1, 30,
                                       std::to_string(settings.items), settings.items);
    AddWholeNumberOption<std::int32_t>(app, "--chance", "chance of success in percent", 1, 100,
                                       std::to_string(settings.chance), settings.chance);
    AddWholeNumberOption<std::int32_t>(app, "--keep-count", "end an experiment at N items or fewer",
                                       1, 99, std::to_string(settings.keepCount),
                                       settings.keepCount);
    AddWholeNumberOption<std::int32_t>(app, "--experiments", "experiments", 1, 1000,
                                       std::to_string(settings.experiments), settings.experiments);
    AddFlag(app, "--blessed", "use blessed scrolls after +3 (default: ordinary ones)",
            [&settings] { settings.blessed = true; });
    AddOption(app, "--seed", "N",
              "seed of the random source, " +
                  RangeText<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()) +
                  "\n(default: the clock)",
              [&settings](const std::string& option, const std::string& value) {
                  // With the bounds at 0 and the largest std::uint64_t, only a non-digit, an empty
                  // text or an overflow is refused.
                  settings.seed = WholeNumber<std::uint64_t>(
                      option, value, 0, std::numeric_limits<std::uint64_t>::max());
              });
    AddFlag(app, "--exact",
            "compute the exact odds and costs instead of sampling\n"
            "(takes no --experiments and no --seed)",
            [&settings] { settings.exact = true; });
    AddOption(app, "--format", "F", "output: text or json (default text)",
              [&settings](const std::string& option, const std::string& value) {
                  if (value == "text") {
                      settings.format = OutputFormat::Text;
                  } else if (value == "json") {
                      settings.format = OutputFormat::Json;
                  } else {
                      throw UsageError(option + " takes text or json");
                  }
              });
    AddOption(app, "--decimal-separator", "S",
              "decimal separator of the shares and percentages: one\n"
              "character such as . or , (no digit, letter, sign, space or\n"
              "control; default: the locale's)",
              [&settings](const std::string& option, const std::string& value) {
                  // The value is kept as the given text, not as a single char, so a separator
                  // beyond ASCII keeps all of its bytes.
                  if (!IsDecimalSeparator(value)) {
                      throw UsageError(option +
                                       " takes one character that is not a digit, a letter, a "
                                       "sign, white space or a control character");
                  }
                  settings.decimalSeparator = value;
              });
    // These throw from inside the parse; since callbacks run in order, a bad value before --help
    // is reported instead of the help, and nothing after it is checked.
    AddFlag(app, "--help", "show this text and exit", [] { throw CLI::CallForHelp(); });
    AddFlag(app, "--version", "show the version and exit", [] { throw CLI::CallForVersion(); });
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine commandLine;
    OptionTable app(
        "Runs the enchanting calculation once and prints its log, or with --exact its exact odds.",
        "enchant-run");
    // Called without arguments, it removes CLI11's own help flag, leaving the one added in
    // AddOptions.
    app.set_help_flag();
    // Unmatched arguments are kept in missing_ for CheckLeftovers instead of failing the parse.
    app.allow_extras();
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(std::string(kExitStatuses));
    AddOptions(app, commandLine.settings);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The Settings part is left at its defaults; only the text matters for ShowText.
        return {CommandLine::Action::ShowText, {}, app.help()};
    } catch (const CLI::CallForVersion&) {
        // The version is joined to the literal at compile time, so ENCHANT_VERSION must be a
        // string literal.
        return {CommandLine::Action::ShowText, {}, "enchant-run " ENCHANT_VERSION "\n"};
    } catch (const CLI::ParseError&) {
        // The options check their values themselves and the leftovers are checked below, so
        // CLI11 has nothing else to refuse; should it, the text is still ours.
        throw UsageError("the command line cannot be read (see --help)");
    }
    // Runs only after a complete parse, so a bad value anywhere on the line is reported before an
    // unknown option, even an earlier one.
    app.CheckLeftovers();
    if (commandLine.settings.exact) {
        for (const char* sampling : {"--experiments", "--seed"}) {
            // count counts occurrences, so even a valid --seed is refused with --exact; if both
            // appear, --experiments is the one named.
            if (app.count(sampling) > 0) {
                throw UsageError(std::string(sampling) +
                                 " does not go with --exact, which samples nothing (see --help)");
            }
        }
    }
    return commandLine;
}

}  // namespace runner
