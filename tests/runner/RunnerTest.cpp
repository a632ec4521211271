/*
 * Runs the enchant-run runner as a separate process through RunRunner and checks what it left
 * behind: exit status or ending signal, standard output and standard error, with Lines splitting
 * the captured text so single log lines can be checked by position. Each test builds its own
 * argument list and, where needed, a Launch that sends standard output to a full device, a closed
 * descriptor or a pipe read only once, ignores SIGPIPE, or lowers the data limit. The exit
 * statuses checked are those the usage text lists: 0 done, 1 a money field did not convert, 2
 * malformed command line, 3 output not written, 4 any other failure. The tests share no state.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unicode/uvernum.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerProcess.h"

namespace {

using runner_test::Launch;
using runner_test::Lines;
using runner_test::Outcome;
using runner_test::Output;
using runner_test::RunRunner;

// A chance of 100 makes every attempt succeed, so the log's shape and content are fully known
// without depending on the seed's draws.
TEST(Runner, PrintsTheLogOfOneRun) {
    const Outcome outcome =
        RunRunner({"--items", "15", "--chance", "100", "--experiments", "3", "--seed", "1"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const auto lines = Lines(outcome.out);
    // One start line, then 18 lines per experiment (11 round lines for levels +4 to +14 and 7
    // more), then 13 summary lines: 1 + 3 * 18 + 13 = 68 lines for three experiments.
    ASSERT_EQ(lines.size(), 1 + 3 * (11 + 7) + 13u);
    EXPECT_EQ(lines.front(), "-------------Старт-------------");
    std::string fifteenSuccesses;
    for (int i = 0; i < 15; ++i) {
        fifteenSuccesses += " + ";
    }
    // Index 1 is the first experiment's round at +4; its ten later rounds follow one per line, so
    // +14 sits at index 1 + 10 = 11, and the remaining-item line six lines further at index 17.
    EXPECT_EQ(lines[1], "точим на +4 : " + fifteenSuccesses);
    EXPECT_EQ(lines[11], "точим на +14 : " + fifteenSuccesses);
    EXPECT_EQ(lines[17], "У нас остался 15 предмет заточенный на +14");
    // The line before the last holds the +14 tally: all 3 experiments ended there, so the share is
    // 100%.
    EXPECT_EQ(lines[lines.size() - 2], "+14 : 3 (100%)");
    // The log must end with a newline, which Lines alone would not show.
    EXPECT_EQ(outcome.out.back(), '\n');
}

// Two runs with one seed must agree byte for byte, and the signs of the first two rounds are
// pinned so that any change to the draws shows here.
TEST(Runner, GivesTheSameLogForTheSameSeed) {
    const std::vector<std::string> arguments{"--items",    "6", "--experiments",   "2",
                                             "--seed",     "7", "--scroll-price",  "25",
                                             "--crystals", "3", "--crystal-price", "10"};
    const Outcome first = RunRunner(arguments);
    EXPECT_EQ(first.out, RunRunner(arguments).out);
    // The engine and the bounded draw are our own, so these signs are the same everywhere.
    const auto lines = Lines(first.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], "точим на +4 :  -  -  +  -  +  + ");
    EXPECT_EQ(lines[2], "точим на +5 :  -  - ");
}

// With a chance of 1 the +4 tally is zero, and a share of 0% carries no decimal part, so the
// separator cannot show there.
TEST(Runner, TakesTheDecimalSeparatorGiven) {
    const Outcome outcome = RunRunner(
        {"--experiments", "3", "--items", "1", "--chance", "1", "--decimal-separator", ","});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("+4 : 0 (0%)"), std::string::npos);
    const Outcome shares = RunRunner(
        {"--experiments", "7", "--items", "2", "--seed", "3", "--decimal-separator", ","});
    // Only a share strictly between 0% and 100% has a fractional part, so only such summary lines
    // must hold the comma.
    for (const auto& line : Lines(shares.out)) {
        if (line.starts_with("+") && line.find(" (0%)") == std::string::npos &&
            line.find("(100%)") == std::string::npos) {
            EXPECT_NE(line.find(','), std::string::npos) << line;
        }
    }
}

TEST(Runner, FailsLikeTheWindowOnAnUnconvertibleField) {
    // 2147483648 is one above 2147483647, the largest 32-bit signed integer; the runner prints the
    // start line, then stops with status 1.
    const Outcome price = RunRunner({"--item-price", "2147483648", "--seed", "1"});
    EXPECT_EQ(price.status, 1);
    EXPECT_EQ(price.out, "-------------Старт-------------\n");
    // The refused price is quoted zero-padded to twelve digits, the width the price options
    // accept.
    EXPECT_EQ(price.err, "'002147483648' is not a valid integer value\n");

    const Outcome crystals =
        RunRunner({"--crystal-price", "999999999999", "--items", "2", "--seed", "1"});
    EXPECT_EQ(crystals.status, 1);
    EXPECT_EQ(Lines(crystals.out).size(), 2u);  // the start line and the first round line
    EXPECT_EQ(crystals.err, "'999999999999' is not a valid integer value\n");
}

// Every case must end with status 2, nothing on standard output and exactly one line on standard
// error holding the expected fragment.
TEST(Runner, RefusesAMalformedCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        // Only a fragment of the message is matched; the full line also carries the program prefix
        // and a pointer to --help, as tests further down show.
        std::string named;  // and what it accepts
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--items"}, "--items takes a whole number from 1 to 30"},
        {{"--items", "x"}, "--items takes a whole number from 1 to 30"},
        {{"--items", "0"}, "--items takes a whole number from 1 to 30"},
        {{"--items", "31"}, "--items takes a whole number from 1 to 30"},
        {{"--chance", "-5"}, "--chance takes a whole number from 1 to 100"},
        {{"--chance", "101"}, "--chance takes a whole number from 1 to 100"},
        {{"--experiments", "1001"}, "--experiments takes a whole number from 1 to 1000"},
        {{"--experiments", "+5"}, "--experiments takes a whole number from 1 to 1000"},
        {{"--item-price", "1234567890123"}, "--item-price takes 1 to 12 digits"},
        {{"--crystals", "12a"}, "--crystals takes 1 to 12 digits"},
        {{"--crystal-price", ""}, "--crystal-price takes 1 to 12 digits"},
        {{"--blessed-price"}, "--blessed-price takes 1 to 12 digits"},
        {{"--seed", "18446744073709551616"}, "--seed takes a whole number from 0 to"},
        {{"--decimal-separator"}, "--decimal-separator takes one character that is not a digit"},
        {{"--items", "5", "extra"}, "unexpected argument 'extra'"},
        {{"--items="}, "--items takes a whole number from 1 to 30"},
        {{"--items", "--chance", "50"}, "--items takes a whole number from 1 to 30"},
        {{"--chance=-5"}, "--chance takes a whole number from 1 to 100"},
        {{"--items", "x", "--items", "5"}, "--items takes a whole number from 1 to 30"},
        {{"--items", "5", "6"}, "unexpected argument '6'"},
        {{"--", "--items", "5"}, "unexpected argument '--items'"},
        {{"--items", "5", "--", "extra"}, "unexpected argument 'extra'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-items", "5"}, "unknown option '-items'"},
        {{"--bogus=5"}, "unknown option '--bogus=5'"},
        {{"--bogus", "5"}, "unknown option '--bogus'"},
        {{"--blessed=yes"}, "--blessed takes no value"},
        {{"--help=1"}, "--help takes no value"},
        {{"--items", "x", "--help"}, "--items takes a whole number from 1 to 30"},
        {{"--keep-count", "0"}, "--keep-count takes a whole number from 1 to 99"},
        {{"--keep-count=100"}, "--keep-count takes a whole number from 1 to 99"},
        {{"--format", "xml"}, "--format takes text or json"},
        {{"--format=JSON"}, "--format takes text or json"},
        {{"--format"}, "--format takes text or json"},
        {{"--exact=yes"}, "--exact takes no value"},
        {{"--exact", "--seed", "1"}, "--seed does not go with --exact"},
        {{"--seed=1", "--exact", "--format", "json"}, "--seed does not go with --exact"},
        {{"--experiments", "100", "--exact"}, "--experiments does not go with --exact"},
        {{"--exact", "--experiments=5", "--seed=1"}, "--experiments does not go with --exact"},
        // An unknown option is not hidden by --help or --version, and the first mistake on the
        // line is the one reported.
        {{"--bogus", "--help"}, "unknown option '--bogus'"},
        {{"--items", "5", "--help", "--bogus"}, "unknown option '--bogus'"},
        {{"--version", "-x"}, "unknown option '-x'"},
        {{"--help", "extra"}, "unexpected argument 'extra'"},
        {{"--bogus", "--items", "0"}, "unknown option '--bogus'"},
        {{"--items", "0", "--bogus"}, "--items takes a whole number from 1 to 30"},
        {{"--bogus", "--exact", "--seed", "1"}, "unknown option '--bogus'"},
        {{"--exact", "--seed", "1", "--bogus"}, "--seed does not go with --exact"},
        // A flag takes no value, not even an empty one.
        {{"--blessed="}, "--blessed takes no value"},
        {{"--exact="}, "--exact takes no value"},
        {{"--help="}, "--help takes no value"},
        {{"--version="}, "--version takes no value"},
        {{"--plan="}, "--plan takes no value"},
        {{"--", "--blessed="}, "unexpected argument '--blessed='"},
        // "--" ends the options wherever it stands, also after an option's separate value.
        {{"--items", "5", "--", "--items", "6", "--experiments", "1", "--seed", "1"},
         "unexpected argument '--items'"},
        {{"--experiments", "1", "--", "--bogus"}, "unexpected argument '--bogus'"},
        {{"--items", "5", "--", "--"}, "unexpected argument '--'"},
        {{"--items=5", "--", "--"}, "unexpected argument '--'"},
        {{"--items", "--", "5"}, "--items takes a whole number from 1 to 30"},
        {{"--blessed", "--", "--help"}, "unexpected argument '--help'"},
        {{"--bogus", "--", "x"}, "unknown option '--bogus'"},
        {{"--plan", "--items", "5"}, "--items does not go with --plan"},
        {{"--items=5", "--plan"}, "--items does not go with --plan"},
        {{"--plan", "--experiments", "5"}, "--experiments does not go with --plan"},
        {{"--seed", "1", "--plan"}, "--seed does not go with --plan"},
        {{"--plan", "--exact"}, "--exact does not go with --plan"},
        {{"--exact", "--plan"}, "--exact does not go with --plan"},
        {{"--blessed", "--plan"}, "--blessed does not go with --plan"},
        {{"--plan", "--target-level", "3"}, "--target-level takes a whole number from 4 to 14"},
        {{"--plan", "--target-level=15"}, "--target-level takes a whole number from 4 to 14"},
        {{"--plan", "--target-level"}, "--target-level takes a whole number from 4 to 14"},
        {{"--target-level", "10"}, "--target-level goes only with --plan"},
        {{"--exact", "--target-level", "10"}, "--target-level goes only with --plan"},
        {{"--budget", "1000"}, "--budget goes only with --plan"},
        {{"--exact", "--budget=1000"}, "--budget goes only with --plan"},
        {{"--plan", "--budget"}, "--budget takes 1 to 18 digits"},
        {{"--plan", "--budget="}, "--budget takes 1 to 18 digits"},
        {{"--plan", "--budget", "1234567890123456789"}, "--budget takes 1 to 18 digits"},
        {{"--plan", "--budget", "1'000'000"}, "--budget takes 1 to 18 digits"},
        {{"--plan", "--budget", "-5"}, "--budget takes 1 to 18 digits"},
        {{"--plan", "--budget", "+5"}, "--budget takes 1 to 18 digits"},
        {{"--plan", "--budget", "1e6"}, "--budget takes 1 to 18 digits"},
        {{"--budget", "x", "--target-level", "10"}, "--budget takes 1 to 18 digits"},
    };
    // An ASSERT on the line count stops the whole test at the first case whose error is not a
    // single line.
    for (const auto& [arguments, named] : cases) {
        const Outcome outcome = RunRunner(arguments);
        EXPECT_EQ(outcome.status, 2) << named;
        EXPECT_EQ(outcome.out.size(), 0u) << named;
        const auto errLines = Lines(outcome.err);
        ASSERT_EQ(errLines.size(), 1u) << named;
        // A search rather than equality, since the seed's upper bound and the trailing text are
        // left unmatched.
        EXPECT_NE(errLines[0].find(named), std::string::npos) << errLines[0];
    }
}

// Each listed fragment must appear somewhere in the usage text: every option with its value's
// name, the exit statuses and phrases of the --plan description.
TEST(Runner, ShowsItsUsage) {
    const Outcome outcome = RunRunner({"--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    for (const char* named : {"--item-price D",
                              "--scroll-price D",
                              "--blessed-price D",
                              "--crystals D",
                              "--crystal-price D",
                              "--items N",
                              "--chance N",
                              "--experiments N",
                              "--blessed",
                              "--seed N",
                              "--keep-count N",
                              "--exact",
                              "--plan",
                              "--target-level N",
                              "--budget B",
                              "batch that gets there",
                              "per item there",
                              "above 2147483647",
                              "--format F",
                              "--decimal-separator S",
                              "--help",
                              "--version",
                              "0 done",
                              "1 a money field did not convert",
                              "2 malformed command line",
                              "3 the output could not be written",
                              "4 any other failure"}) {
        EXPECT_NE(outcome.out.find(named), std::string::npos) << named;
    }
    // An 80-column console breaks no line of it.
    for (const std::string& line : Lines(outcome.out)) {
        // The size counts bytes, not columns, so a line with characters beyond ASCII is held to a
        // stricter width than the console needs.
        EXPECT_LT(line.size(), 80u) << line;
    }
    // With other options, as long as the command line holds no mistake; the first asked wins.
    EXPECT_EQ(RunRunner({"--items", "5", "--help", "--chance", "50"}).out, outcome.out);
    EXPECT_EQ(RunRunner({"--help", "--version"}).out, outcome.out);
}

TEST(Runner, ShowsItsVersion) {
    const Outcome outcome = RunRunner({"--version"});
    EXPECT_EQ(outcome.status, 0);
    // ENCHANT_VERSION is joined to the surrounding literals at compile time, so the build must
    // define it as a string literal.
    EXPECT_EQ(outcome.out, "enchant-run " ENCHANT_VERSION "\n");
    EXPECT_EQ(outcome.err, "");
}

// For each option three runs are made: without it, with its value as the next argument, and with
// the value after an equals sign; the two forms must give the same output, and it must differ from
// the run without the option.
TEST(Runner, TakesEachValueAfterTheOptionOrAfterAnEqualsSign) {
    const std::vector<std::string> base{"--seed", "2", "--experiments", "7", "--items", "3"};
    const std::vector<std::string> exact{"--exact", "--items", "6", "--chance", "50"};
    struct Case {
        // A reference to base or exact, which both outlive the array.
        const std::vector<std::string>& base;
        std::string option;
        std::string value;
        // For instance a crystal price shows in the output only when crystals are used, so
        // --crystals 2 is added to both sides of that comparison.
        std::vector<std::string> needs;  // for the value to show in the output
    };
    const Case cases[] = {
        {base, "--item-price", "1000", {}},
        {base, "--scroll-price", "25", {}},
        {base, "--blessed-price", "70", {"--blessed"}},
        {base, "--crystals", "4", {"--crystal-price", "5"}},
        {base, "--crystal-price", "12", {"--crystals", "2"}},
        {base, "--items", "5", {}},
        {base, "--chance", "70", {}},
        {base, "--keep-count", "2", {}},
        {base, "--experiments", "3", {}},
        {base, "--seed", "9", {}},
        {base, "--format", "json", {}},
        {base, "--decimal-separator", ",", {}},
        {exact, "--item-price", "1000", {}},
        {exact, "--scroll-price", "25", {}},
        {exact, "--blessed-price", "70", {"--blessed"}},
        {exact, "--crystals", "4", {"--crystal-price", "5"}},
        {exact, "--crystal-price", "12", {"--crystals", "2"}},
        {exact, "--items", "5", {}},
        {exact, "--chance", "70", {}},
        {exact, "--keep-count", "2", {}},
        {exact, "--format", "json", {}},
        {exact, "--decimal-separator", ",", {}},
    };
    for (const auto& [caseBase, option, value, needs] : cases) {
        std::vector<std::string> without = caseBase;
        without.insert(without.end(), needs.begin(), needs.end());
        std::vector<std::string> separate = without;
        separate.insert(separate.end(), {option, value});
        std::vector<std::string> joined = without;
        joined.push_back(option + "=" + value);
        const Outcome first = RunRunner(separate);
        EXPECT_EQ(first.status, 0) << option << " " << first.err;
        // Comparing with EXPECT_FALSE on == keeps a failure from printing both whole logs.
        EXPECT_FALSE(first.out == RunRunner(without).out) << option << " had no effect";
        EXPECT_TRUE(RunRunner(joined).out == first.out) << option;
    }
    // --blessed takes no value, so it is checked apart: adding it, with crystals in use, must
    // change the log.
    std::vector<std::string> blessed = base;
    blessed.insert(blessed.end(), {"--blessed", "--crystals", "2", "--crystal-price", "5"});
    EXPECT_FALSE(RunRunner(blessed).out ==
                 RunRunner({base[0], base[1], base[2], base[3], base[4], base[5], "--crystals", "2",
                            "--crystal-price", "5"})
                     .out);

    // A "--" with nothing after it ends the options and adds no argument, so the output must equal
    // that of the plain run.
    const Outcome plain = RunRunner(base);
    std::vector<std::string> ended = base;
    ended.push_back("--");
    const Outcome withMark = RunRunner(ended);
    EXPECT_EQ(withMark.status, 0);
    EXPECT_TRUE(withMark.out == plain.out);
}

// A long command line is read once, whatever its options: the last value of a repeated option
// counts, and the first mistake is still the one reported.
TEST(Runner, ReadsALongCommandLineOfRepeatedOptions) {
    // With a two-argument option this builds 120,006 arguments, so a parser that read the line
    // more than once would be slow here.
    constexpr std::size_t kRepeats = 60'000;
    const std::vector<std::string> last{"--items", "7", "--experiments", "1", "--seed", "1"};
    // Repeats the given options kRepeats times, then appends the tail, whose values are the ones
    // that must count.
    const auto repeated = [&](std::vector<std::string> options, std::vector<std::string> after) {
        std::vector<std::string> arguments;
        arguments.reserve(kRepeats * options.size() + after.size());
        for (std::size_t i = 0; i < kRepeats; ++i) {
            arguments.insert(arguments.end(), options.begin(), options.end());
        }
        arguments.insert(arguments.end(), after.begin(), after.end());
        return arguments;
    };
    const Outcome once = RunRunner(last);
    ASSERT_EQ(once.status, 0) << once.err;
    // Each repeated option is followed by last, which sets items, experiments and seed again, so
    // the output must match the single run; a repeated flag only needs to equal the flag given
    // once.
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--items=5"},
                                                    {"--items", "5"},
                                                    {"--blessed"},
                                                    {"--seed", "9"}}) {
        const Outcome outcome = RunRunner(repeated(options, last));
        EXPECT_EQ(outcome.status, 0) << options.front() << " " << outcome.err;
        if (options.front() == "--blessed") {
            std::vector<std::string> blessed = last;
            blessed.push_back("--blessed");
            EXPECT_TRUE(outcome.out == RunRunner(blessed).out);
        } else {
            EXPECT_TRUE(outcome.out == once.out) << options.front();
        }
    }
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> after;
        std::string message;
    };
    // Each mistake comes after all the repetitions, so the whole line must still be read to find
    // it, and the full message is compared.
    const Case cases[] = {
        {{"--exact"},
         {"--seed", "1"},
         "--seed does not go with --exact, which samples nothing (see --help)"},
        {{"--items=5"}, {"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"--plan"}, {"--", "x"}, "unexpected argument 'x' (see --help)"},
    };
    // The expected error is the program prefix, the message and a newline, with nothing else on
    // standard error.
    for (const auto& [options, after, message] : cases) {
        const Outcome outcome = RunRunner(repeated(options, after));
        EXPECT_EQ(outcome.status, 2) << message;
        EXPECT_EQ(outcome.err, "enchant-run: " + message + "\n");
    }
}

// With seed 2, 7 experiments and 3 items, 2 of 7 experiments reach +4: 2 / 7 * 100 =
// 28.571428571428573, printed to 15 significant digits as 28.5714285714286, with the chosen
// separator in place of the point.
TEST(Runner, TakesOnlyASeparatorThatCannotBeReadAsPartOfTheNumber) {
    const std::vector<std::string> base{"--seed", "2", "--experiments", "7", "--items", "3"};
    for (const std::string separator : {".", ",", "٫"}) {
        std::vector<std::string> arguments = base;
        arguments.insert(arguments.end(), {"--decimal-separator", separator});
        const Outcome outcome = RunRunner(arguments);
        EXPECT_EQ(outcome.status, 0) << separator;
        EXPECT_NE(outcome.out.find("+4 : 2 (28" + separator + "5714285714286%)"), std::string::npos)
            << separator;
    }
    // Nor one that reads as a sign or a dash, or as the grouping mark of the amounts.
    for (const std::string separator :
         {"\n", "5", "E-3", "",  "ab", "-", " ", "б", "\xd9", "'", "٬",
          "➖",  "➕", "˗",   "˖", "‐",  "‒", "–", "−", "=",    "~"}) {
        // The equals form is used so the empty value can be passed as such; values of more than
        // one character and an empty one are refused like the single characters.
        std::vector<std::string> arguments = base;
        arguments.push_back("--decimal-separator=" + separator);
        const Outcome outcome = RunRunner(arguments);
        EXPECT_EQ(outcome.status, 2) << separator;
        EXPECT_EQ(outcome.out.size(), 0u) << separator;
        EXPECT_EQ(outcome.err,
                  "enchant-run: --decimal-separator takes one character that is not a digit, a "
                  "letter, a dash, a sign, the grouping mark ', white space or a control "
                  "character\n")
            << separator;
    }
}

// An unknown option is quoted with control characters and bytes that are not valid UTF-8 written
// as escapes, so the message stays on one line and sends nothing raw to the terminal.
TEST(Runner, QuotesAnUnknownOptionOnOneShortPrintableLine) {
    struct Case {
        std::string argument;
        std::string quoted;
    };
    const Case cases[] = {
        {"--bad\nline", "'--bad\\nline'"},
        {"--bad\x1b]0;title\x07", "'--bad\\x1b]0;title\\x07'"},
        {"--\xff\xfe", "'--\\xff\\xfe'"},
        {"--" + std::string(128 * 1024 - 3, 'a'), "'--" + std::string(57, 'a') + "…'"},
    };
    for (const auto& [argument, quoted] : cases) {
        const Outcome outcome = RunRunner({"--items", "5", argument});
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out.size(), 0u);
        EXPECT_EQ(outcome.err, "enchant-run: unknown option " + quoted + " (see --help)\n");
    }
}

// ICU is loaded only for a character class beyond ASCII: given a library that does not load in
// its place, the runner fails on one line where a separator needs one, and does not notice
// elsewhere.
TEST(Runner, LoadsIcuOnlyWhereACharacterClassIsNeeded) {
    // mkdtemp fills in the six X characters in place, so the template must be a writable array.
    char folder[] = "/tmp/runner-test-icu-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // The file takes the name of the ICU common library with the version of the ICU headers this
    // test is built against, so the runner's loader finds it in the folder put first on the
    // library path.
    const std::filesystem::path library =
        std::filesystem::path(folder) / ("libicuuc.so." U_ICU_VERSION_SHORT);
    std::ofstream(library).close();  // empty: not a shared object
    // The old value is kept so it can be restored, or the variable unset if it had none, before
    // any expectation runs.
    const char* const kept = std::getenv("LD_LIBRARY_PATH");
    const std::string keptPath = kept != nullptr ? kept : "";
    setenv("LD_LIBRARY_PATH", folder, 1);

    // All four runs happen while the empty library is on the path; only the Arabic separator needs
    // a character class beyond ASCII.
    const Outcome separator = RunRunner({"--experiments", "1", "--decimal-separator", "٫"});
    const Outcome noSeparator = RunRunner({"--experiments", "1", "--seed", "1"});
    const Outcome asciiSeparator =
        RunRunner({"--experiments", "1", "--seed", "1", "--decimal-separator", ","});
    const Outcome asciiOption = RunRunner({"--bad\nline"});

    kept != nullptr ? setenv("LD_LIBRARY_PATH", keptPath.c_str(), 1) : unsetenv("LD_LIBRARY_PATH");
    // remove_all takes the folder with the empty library in it.
    std::filesystem::remove_all(folder);

    // Status 4 is the "any other failure" of the usage text; nothing reaches standard output.
    EXPECT_EQ(separator.status, 4);
    EXPECT_EQ(separator.out, "");
    EXPECT_TRUE(
        separator.err.starts_with("enchant-run: cannot load ICU: " + library.string() + ": "))
        << separator.err;
    // The error names the file found and the loader's reason after it, on a single line.
    EXPECT_EQ(Lines(separator.err).size(), 1u) << separator.err;
    EXPECT_EQ(noSeparator.status, 0) << noSeparator.err;
    // This second run happens after the library path is restored, so it compares the run made
    // beside the broken library with an ordinary one.
    EXPECT_EQ(noSeparator.out, RunRunner({"--experiments", "1", "--seed", "1"}).out);
    EXPECT_EQ(asciiSeparator.status, 0) << asciiSeparator.err;
    // Escaping a newline in an unknown option needs no character class, so it works without ICU.
    EXPECT_EQ(asciiOption.status, 2) << asciiOption.err;
    EXPECT_EQ(asciiOption.err, "enchant-run: unknown option '--bad\\nline' (see --help)\n");
}

// Every run below writes more than the output buffer holds, or less, so that a failure shows
// both while the log is written and when the last of it is flushed.
const std::vector<std::string> kLargestLog{"--items",       "30",   "--chance", "100",
                                           "--experiments", "1000", "--seed",   "1"};

// The largest command line: 30 items, every attempt succeeding, 1000 experiments, which makes a
// log far bigger than one output buffer.
TEST(Runner, StreamsTheLargestLogWhole) {
    const Outcome outcome = RunRunner(kLargestLog);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const auto lines = Lines(outcome.out);
    // 1 + 1000 * 18 + 13 = 18,014 lines.
    ASSERT_EQ(lines.size(), 1 + 1000 * (11 + 7) + 13u);
    std::string thirtySuccesses;
    for (int i = 0; i < 30; ++i) {
        thirtySuccesses += " + ";
    }
    for (std::size_t experiment = 0; experiment < 1000; ++experiment) {
        const std::size_t first = 1 + experiment * 18;
        for (int level = 4; level <= 14; ++level) {
            ASSERT_EQ(lines[first + static_cast<std::size_t>(level - 4)],
                      "точим на +" + std::to_string(level) + " : " + thirtySuccesses)
                << experiment;
        }
        ASSERT_EQ(lines[first + 16], "У нас остался 30 предмет заточенный на +14") << experiment;
        ASSERT_EQ(lines[first + 17], "") << experiment;
    }
    EXPECT_EQ(lines[lines.size() - 2], "+14 : 1000 (100%)");
    EXPECT_EQ(outcome.out.back(), '\n');
}

// A full device makes writes fail with "No space left on device" and a closed descriptor with "Bad
// file descriptor"; each case must exit with status 3 and name what it was writing.
TEST(Runner, FailsWhenTheOutputCannotBeWritten) {
    struct Case {
        std::vector<std::string> arguments;
        Output output;
        std::string message;
    };
    const std::string noSpace = "No space left on device\n";
    const std::string closed = "Bad file descriptor\n";
    const std::vector<std::string> small{"--experiments", "1", "--seed", "1"};
    const std::vector<std::string> unconvertible{"--item-price", "2147483648"};
    const std::vector<std::string> odds{"--exact", "--items", "30"};
    const std::vector<std::string> oddsJson{"--exact", "--format", "json"};
    const std::vector<std::string> smallJson{"--experiments", "1", "--format", "json"};
    std::vector<std::string> largestJson = kLargestLog;
    largestJson.insert(largestJson.end(), {"--format", "json"});
    const std::string document = "enchant-run: cannot write the JSON document: ";
    const Case cases[] = {
        {kLargestLog, Output::DevFull, "enchant-run: cannot write the log: " + noSpace},
        {small, Output::DevFull, "enchant-run: cannot write the log: " + noSpace},
        {unconvertible, Output::DevFull, "enchant-run: cannot write the log: " + noSpace},
        {{"--help"}, Output::DevFull, "enchant-run: cannot write to standard output: " + noSpace},
        {{"--version"},
         Output::DevFull,
         "enchant-run: cannot write to standard output: " + noSpace},
        {kLargestLog, Output::Closed, "enchant-run: cannot write the log: " + closed},
        {small, Output::Closed, "enchant-run: cannot write the log: " + closed},
        {{"--help"}, Output::Closed, "enchant-run: cannot write to standard output: " + closed},
        {{"--version"}, Output::Closed, "enchant-run: cannot write to standard output: " + closed},
        {odds, Output::DevFull, "enchant-run: cannot write the odds: " + noSpace},
        {odds, Output::Closed, "enchant-run: cannot write the odds: " + closed},
        {{"--plan"}, Output::DevFull, "enchant-run: cannot write the plan: " + noSpace},
        {{"--plan", "--target-level", "9"},
         Output::Closed,
         "enchant-run: cannot write the plan: " + closed},
        {{"--plan", "--format", "json"}, Output::DevFull, document + noSpace},
        {oddsJson, Output::DevFull, document + noSpace},
        {oddsJson, Output::Closed, document + closed},
        {smallJson, Output::DevFull, document + noSpace},
        {smallJson, Output::Closed, document + closed},
        {largestJson, Output::DevFull, document + noSpace},
        {largestJson, Output::Closed, document + closed},
    };
    for (const auto& [arguments, output, message] : cases) {
        const Outcome outcome = RunRunner(arguments, {.output = output});
        EXPECT_EQ(outcome.status, 3) << message << arguments.front();
        EXPECT_EQ(outcome.err, message) << arguments.front();
    }
    // A malformed command line writes nothing, so it is still that, and so is a JSON run that
    // failed before its document was written.
    EXPECT_EQ(RunRunner({"--items", "0"}, {.output = Output::Closed}).status, 2);
    // The JSON document is only written after the run, so the conversion failure comes first and
    // status 1 stands even on a full device.
    EXPECT_EQ(
        RunRunner({"--format", "json", "--item-price", "2147483648"}, {.output = Output::DevFull})
            .status,
        1);
}

// With SIGPIPE ignored, a write to a pipe whose read end was closed fails with EPIPE instead of
// killing the process, and the runner reports it as a write failure.
TEST(Runner, ReportsABrokenPipeWhenSigpipeIsIgnored) {
    const Outcome outcome =
        RunRunner(kLargestLog, {.output = Output::PipeReadOnce, .ignoreSigpipe = true});
    EXPECT_EQ(outcome.status, 3);
    EXPECT_EQ(outcome.err, "enchant-run: cannot write the log: Broken pipe\n");
    // Only the first bytes were read before the read end closed, so just the start of the output
    // is checked.
    EXPECT_TRUE(outcome.out.starts_with("-------------Старт-------------\n"));

    std::vector<std::string> largestJson = kLargestLog;
    largestJson.insert(largestJson.end(), {"--format", "json"});
    const Outcome json =
        RunRunner(largestJson, {.output = Output::PipeReadOnce, .ignoreSigpipe = true});
    EXPECT_EQ(json.status, 3);
    EXPECT_EQ(json.err, "enchant-run: cannot write the JSON document: Broken pipe\n");
    // The JSON document is cut off after its first bytes, which must open an object.
    EXPECT_TRUE(json.out.starts_with("{"));
}

// With SIGPIPE left at its default the runner is ended by the signal, as when piped into head, and
// so writes no message.
TEST(Runner, EndsQuietlyOnABrokenPipeAsHeadLeavesIt) {
    const Outcome outcome = RunRunner(kLargestLog, {.output = Output::PipeReadOnce});
    // status stays -1 here, as the header sets it for a run a signal ended.
    EXPECT_EQ(outcome.signal, SIGPIPE);
    EXPECT_EQ(outcome.err, "");
}

TEST(Runner, NeedsNoMoreMemoryForTheLargestLogAndReportsRunningOut) {
#if defined(__SANITIZE_ADDRESS__)
    // Under the address sanitizer no data limit tells how much memory the runner itself needs, so
    // the test is skipped.
    GTEST_SKIP() << "the address sanitizer reserves memory beyond any data limit";
#else
    // The least data limit the runner starts with on this machine.
    rlim_t least = 256 * 1024;
    // Raises the limit from 256 KiB in 32 KiB steps until --version succeeds; if 256 and 288 KiB
    // fail and 320 KiB passes, least is 320 KiB.
    for (; least < 16 * 1024 * 1024; least += 32 * 1024) {
        if (RunRunner({"--version"}, {.dataLimit = least}).status == 0) {
            break;
        }
    }
    // No limit below 16 MiB let --version run, so the measurements below would mean nothing.
    ASSERT_LT(least, 16u * 1024 * 1024);

    // The whole log held in memory took about 6 MiB more than this.
    const Outcome largest = RunRunner(kLargestLog, {.dataLimit = least + 256 * 1024});
    EXPECT_EQ(largest.status, 0) << largest.err;
    EXPECT_EQ(Lines(largest.out).size(), 1 + 1000 * (11 + 7) + 13u);

    // Four arguments of 128 KiB are read into memory before they are checked.
    const std::string huge(128 * 1024 - 1, '5');
    // Each value is 131,071 digits, too large for any seed; the arguments exhaust the least limit
    // before they are checked.
    const Outcome starved = RunRunner(
        {"--seed", huge, "--seed", huge, "--seed", huge, "--seed", huge}, {.dataLimit = least});
    // Running out of memory must be reported with status 4 and one message, not end the process by
    // a signal.
    EXPECT_EQ(starved.status, 4);
    EXPECT_EQ(starved.signal, 0);
    EXPECT_EQ(starved.err, "enchant-run: not enough memory\n");
#endif
}

}  // namespace
