#include "CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "BudgetPlan.h"
#include "TargetPlan.h"
#include "UserText.h"

namespace runner {

namespace {

// Every line of the help stays within 79 columns, so that an 80-column console breaks none.
constexpr std::string_view kExitStatuses =
    "Exit status: 0 done, 1 a money field did not convert (above 2147483647),\n"
    "2 malformed command line, 3 the output could not be written,\n"
    "4 any other failure.\n";

constexpr std::size_t kBudgetDigits = 18;

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string MoneyFieldText(const std::string& option, std::string_view value) {
    if (!AllDigits(value) || value.size() > 12) {
        throw UsageError(option + " takes 1 to 12 digits");
    }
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
    if (!AllDigits(value) || error != std::errc{} || end != value.data() + value.size() ||
        number < low || number > high) {
        throw UsageError(option + " takes a whole number from " + RangeText(low, high));
    }
    return number;
}

// Arguments that no option took are kept with what they looked like, to name them rightly.
// Options check their values as they are read, in the order of the command line, so that the
// first mistake on it is the one reported.
class OptionTable : public CLI::App {
  public:
    using CLI::App::App;

    // Throws UsageError for the first argument left over.
    void CheckLeftovers() const {
        for (const auto& [kind, text] : missing_) {
            switch (kind) {
                case CLI::detail::Classifier::LONG:
                case CLI::detail::Classifier::SHORT:
                    throw UsageError("unknown option '" + Printable(text) + "' (see --help)");
                default:
                    throw UsageError("unexpected argument '" + Printable(text) + "' (see --help)");
            }
        }
    }

    // Throws UsageError when the option does not go with one given before it. A repeated option
    // was checked against the earlier ones the first time.
    void Given(const std::string& option) {
        if (WasGiven(option)) {
            return;
        }
        for (const std::string& earlier : given_) {
            CheckPair(earlier, option);
            CheckPair(option, earlier);
        }
        given_.push_back(option);
    }

    bool WasGiven(const std::string& option) const {
        return std::find(given_.begin(), given_.end(), option) != given_.end();
    }

  private:
    // The options that a mode of the runner leaves no room for, and why.
    static void CheckPair(const std::string& mode, const std::string& other) {
        struct Exclusion {
            const char* mode;
            const char* other;
            const char* why;
        };
        static constexpr Exclusion kExclusions[] = {
            {"--exact", "--experiments", ", which samples nothing"},
            {"--exact", "--seed", ", which samples nothing"},
            {"--plan", "--experiments", ", which samples nothing"},
            {"--plan", "--seed", ", which samples nothing"},
            {"--plan", "--items", ", which tries every item count"},
            {"--plan", "--blessed", ", which tries both kinds of scrolls"},
            {"--plan", "--exact", ""},
        };
        for (const Exclusion& exclusion : kExclusions) {
            if (mode == exclusion.mode && other == exclusion.other) {
                throw UsageError(other + " does not go with " + mode + exclusion.why +
                                 " (see --help)");
            }
        }
    }

    std::vector<std::string> given_;  // each option once, in the order first given
};

// The help as one page: usage, one line per option of the table, the exit statuses.
class HelpFormatter : public CLI::Formatter {
  public:
    HelpFormatter() { column_width(26); }
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
        std::string text =
            "Usage: " + app->get_name() + " [options]\n" + app->get_description() + "\n\n";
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

void AddOption(OptionTable& app, const std::string& name, const std::string& valueName,
               const std::string& description, TakeValue take) {
    app.add_option(
           name,
           [&app, name, take](const CLI::results_t& values) {
               app.CheckLeftovers();
               for (const std::string& value : values) {
                   take(name, value);
               }
               app.Given(name);
               return true;
           },
           description)
        ->expected(0, 1)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->trigger_on_parse()
        ->option_text(valueName);
}

// Stands for the empty value of "--blessed=", which CLI11 hands over as no value at all.
constexpr std::string_view kEmptyFlagValue = "=";

void AddFlag(OptionTable& app, const std::string& name, const std::string& description,
             std::function<void()> take) {
    AddOption(app, name, "", description,
              [take](const std::string& option, const std::string& value) {
                  if (!value.empty()) {
                      throw UsageError(option + " takes no value");
                  }
                  take();
              });
    app.get_option(name)->type_size(0);
}

void AddMoneyOption(OptionTable& app, const std::string& name, const std::string& description,
                    std::string& field) {
    AddOption(app, name, "D", description + " (1 to 12 digits, default 0)",
              [&field](const std::string& option, const std::string& value) {
                  field = MoneyFieldText(option, value);
              });
}

template <typename Number>
void AddWholeNumberOption(OptionTable& app, const std::string& name, const std::string& description,
                          Number low, Number high, const std::string& byDefault, Number& field) {
    AddOption(app, name, "N",
              description + ", " + RangeText(low, high) + " (default " + byDefault + ")",
              [&field, low, high](const std::string& option, const std::string& value) {
                  field = WholeNumber(option, value, low, high);
              });
}

// A count of the window, with its range and initial value.
void AddCountOption(OptionTable& app, const std::string& name, const std::string& description,
                    calc::CountField count, std::int32_t& field) {
    const calc::CountRange range = calc::Range(count);
    AddWholeNumberOption<std::int32_t>(app, name, description, range.minimum, range.maximum,
                                       std::to_string(range.initial), field);
}

void AddOptions(OptionTable& app, CommandLine& commandLine) {
    Settings& settings = commandLine.settings;
    AddMoneyOption(app, "--item-price", "price of one item", settings.itemPrice);
    AddMoneyOption(app, "--scroll-price", "ordinary scroll price", settings.scrollPrice);
    AddMoneyOption(app, "--blessed-price", "blessed scroll price", settings.blessedPrice);
    AddMoneyOption(app, "--crystals", "crystals per broken item", settings.crystals);
    AddMoneyOption(app, "--crystal-price", "price of one crystal", settings.crystalPrice);
    AddCountOption(app, "--items", "items in the batch", calc::CountField::ItemCount,
                   settings.items);
    AddCountOption(app, "--chance", "chance of success in percent", calc::CountField::ChancePercent,
                   settings.chance);
    AddCountOption(app, "--keep-count", "stop at N items left or fewer",
                   calc::CountField::KeepCount, settings.keepCount);
    AddCountOption(app, "--experiments", "experiments", calc::CountField::Experiments,
                   settings.experiments);
    AddFlag(app, "--blessed", "use blessed scrolls after +3 (default: ordinary ones)",
            [&settings] { settings.blessed = true; });
    AddOption(app, "--seed", "N",
              "seed of the random source, " +
                  RangeText<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max()) +
                  "\n(default: the clock)",
              [&settings](const std::string& option, const std::string& value) {
                  settings.seed = WholeNumber<std::uint64_t>(
                      option, value, 0, std::numeric_limits<std::uint64_t>::max());
              });
    AddFlag(app, "--exact",
            "compute the exact odds and costs instead of sampling\n"
            "(takes no --experiments and no --seed)",
            [&settings] { settings.exact = true; });
    AddFlag(app, "--plan",
            "for every item count and both kinds of scrolls: the\n"
            "chance of reaching the target level, the money per\n"
            "batch that gets there (batches started again until\n"
            "one does) and per item there (takes no --items,\n"
            "--blessed, --experiments, --seed, --exact)",
            [&settings] { settings.plan = true; });
    AddWholeNumberOption<std::int32_t>(app, "--target-level", "target level of --plan",
                                       calc::kMinTargetLevel, calc::kMaxLevel, "all",
                                       settings.targetLevel.emplace());
    AddOption(app, "--budget", "B",
              "money to spend at most with --plan (1 to 18 digits):\n"
              "each choice's chance of reaching the target within it",
              [&settings](const std::string& option, const std::string& value) {
                  if (!AllDigits(value) || value.size() > kBudgetDigits) {
                      throw UsageError(option + " takes 1 to " + std::to_string(kBudgetDigits) +
                                       " digits");
                  }
                  settings.budget = WholeNumber<std::int64_t>(option, value, 0, calc::kMaxBudget);
              });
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
              "character such as . or , (no digit, letter, dash,\n"
              "sign, grouping mark ', space or control character;\n"
              "default: the locale's)",
              [&settings](const std::string& option, const std::string& value) {
                  if (!IsDecimalSeparator(value)) {
                      throw UsageError(option +
                                       " takes one character that is not a digit, a letter, a "
                                       "dash, a sign, the grouping mark ', white space or a "
                                       "control character");
                  }
                  settings.decimalSeparator = value;
              });
    // Shown only for a command line without mistakes, the first asked for.
    AddFlag(app, "--help", "show this text and exit", [&commandLine] {
        if (commandLine.action == CommandLine::Action::Run) {
            commandLine.action = CommandLine::Action::ShowHelp;
        }
    });
    AddFlag(app, "--version", "show the version and exit", [&commandLine] {
        if (commandLine.action == CommandLine::Action::Run) {
            commandLine.action = CommandLine::Action::ShowVersion;
        }
    });
}

// The end of the options: the first "--", wherever it stands, even where an option's value
// could follow. CLI11 would take a "--" after a value as the end of that option's values only,
// and read options after it, so it is given the arguments before the mark alone.
constexpr std::string_view kEndOfOptions = "--";

struct SplitArguments {
    std::vector<std::string> options;  // as CLI11 takes them, last first
    std::optional<std::string> firstAfterEnd;
};

// A flag given an empty value ("--blessed=") keeps a value that its check refuses.
SplitArguments Arguments(int argc, const char* const* argv, OptionTable& app) {
    SplitArguments split;
    int index = 1;
    for (; index < argc && argv[index] != kEndOfOptions; ++index) {
        std::string argument = argv[index];
        if (argument.starts_with("--") && argument.ends_with("=")) {
            const std::string name = argument.substr(0, argument.size() - 1);
            const CLI::Option* option = app.get_option_no_throw(name);
            if (option != nullptr && option->get_type_size_max() == 0) {
                argument += kEmptyFlagValue;
            }
        }
        split.options.push_back(std::move(argument));
    }
    std::reverse(split.options.begin(), split.options.end());
    if (index + 1 < argc) {
        split.firstAfterEnd = argv[index + 1];
    }
    return split;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine commandLine;
    OptionTable app(
        "Runs the enchanting calculation once and prints its log, with --exact its\n"
        "exact odds, or with --plan what an item at a target level costs.",
        "enchant-run");
    app.set_help_flag();
    app.allow_extras();
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(std::string(kExitStatuses));
    AddOptions(app, commandLine);
    SplitArguments arguments = Arguments(argc, argv, app);
    try {
        app.parse(arguments.options);
    } catch (const CLI::ParseError&) {
        // The options check their values themselves and the leftovers are checked below, so
        // CLI11 has nothing else to refuse; should it, the text is still ours.
        throw UsageError("the command line cannot be read (see --help)");
    }
    app.CheckLeftovers();
    if (arguments.firstAfterEnd) {
        throw UsageError("unexpected argument '" + Printable(*arguments.firstAfterEnd) +
                         "' (see --help)");
    }
    Settings& settings = commandLine.settings;
    if (!app.WasGiven("--target-level")) {
        settings.targetLevel.reset();
    }
    for (const std::string option : {"--target-level", "--budget"}) {
        if (app.WasGiven(option) && !settings.plan) {
            throw UsageError(option + " goes only with --plan (see --help)");
        }
    }
    switch (commandLine.action) {
        case CommandLine::Action::ShowHelp:
            commandLine.text = app.help();
            break;
        case CommandLine::Action::ShowVersion:
            commandLine.text = "enchant-run " ENCHANT_VERSION "\n";
            break;
        case CommandLine::Action::Run:
            break;
    }
    return commandLine;
}

}  // namespace runner
