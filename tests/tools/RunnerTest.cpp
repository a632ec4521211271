/*
 * Runs the runner executable at ENCHANT_RUN_PATH through the shell and checks what it does with a
 * given command line. RunRunner single-quotes every argument with Quoted, reads standard output
 * through a pipe and sends standard error to a temporary file, which it reads once the process has
 * exited; Lines splits either stream into lines. Each test checks the exit status, the log lines
 * or the error text of one or more runs: 0 for a finished run or for the usage, 1 for a field that
 * fails to convert, and 2 for a malformed command line.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run left behind: its exit code, or -1 if it did not exit normally, and everything it
// wrote to standard output and to standard error.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Wraps the argument in single quotes so the shell passes it as one word, unexpanded. A quote
// inside becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'. An empty argument
// becomes '' and still counts as an argument.
std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

Outcome RunRunner(const std::vector<std::string>& arguments) {
    // A file of its own per run: the tests run in parallel.
    std::string errPath = ::testing::TempDir() + "runner-stderr-XXXXXX";
    // mkstemp fills in the XXXXXX in place and creates the file. Only its name is needed, so the
    // descriptor is closed and the shell's redirection opens the file again by name.
    const int errFd = mkstemp(errPath.data());
    EXPECT_NE(errFd, -1);
    close(errFd);
    std::string command = ENCHANT_RUN_PATH;
    for (const auto& argument : arguments) {
        command += " " + Quoted(argument);
    }
    command += " 2>" + errPath;
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[65536];
    // Reads until end of file, which comes when the child closes its output. This happens before
    // pclose waits for the child.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        outcome.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    // A run killed by a signal gets -1, which matches none of the statuses the tests expect.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The file is read only after pclose has returned, so the child has finished writing its
    // errors.
    std::ifstream errFile(errPath);
    outcome.err.assign(std::istreambuf_iterator<char>(errFile), {});
    std::remove(errPath.c_str());
    return outcome;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // getline drops each '\n', and a final newline adds no empty line, so "a\nb\n" gives two
    // lines.
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Runner, PrintsTheLogOfOneRun) {
    const Outcome outcome =
        RunRunner({"--items", "15", "--chance", "100", "--experiments", "3", "--seed", "1"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const auto lines = Lines(outcome.out);
    ASSERT_EQ(lines.size(), 1 + 3 * (11 + 7) + 13u);
    EXPECT_EQ(lines.front(), "-------------Старт-------------");
    std::string fifteenSuccesses;
    // With a 100% chance, every one of the 15 items succeeds in every round, so each round line
    // holds 15 " + " marks.
    for (int i = 0; i < 15; ++i) {
        fifteenSuccesses += " + ";
    }
    EXPECT_EQ(lines[1], "точим на +4 : " + fifteenSuccesses);
    EXPECT_EQ(lines[11], "точим на +14 : " + fifteenSuccesses);
    EXPECT_EQ(lines[17], "У нас остался 15 предмет заточенный на +14");
    // All 3 experiments end with their items at +14, so that share is shown as 100%.
    EXPECT_EQ(lines[lines.size() - 2], "+14 : 3 (100%)");
    EXPECT_EQ(outcome.out.back(), '\n');
}

TEST(Runner, GivesTheSameLogForTheSameSeed) {
    const std::vector<std::string> arguments{"--items",    "6", "--experiments",   "2",
                                             "--seed",     "7", "--scroll-price",  "25",
                                             "--crystals", "3", "--crystal-price", "10"};
    const Outcome first = RunRunner(arguments);
    // A second run with the same seed must print the very same log, byte for byte.
    EXPECT_EQ(first.out, RunRunner(arguments).out);
    // The engine and the bounded draw are our own, so these signs are the same everywhere.
    const auto lines = Lines(first.out);
    ASSERT_GE(lines.size(), 3u);
    // These marks pin the draws for seed 7, so any change in how the numbers are drawn fails here.
    EXPECT_EQ(lines[1], "точим на +4 :  -  -  +  -  +  + ");
    EXPECT_EQ(lines[2], "точим на +5 :  -  - ");
}

TEST(Runner, TakesTheDecimalSeparatorGiven) {
    const Outcome outcome = RunRunner(
        {"--experiments", "3", "--items", "1", "--chance", "1", "--decimal-separator", ","});
    EXPECT_EQ(outcome.status, 0);
    // A share of 0 is a whole number, so it is printed with no separator.
    EXPECT_NE(outcome.out.find("+4 : 0 (0%)"), std::string::npos);
    const Outcome shares = RunRunner(
        {"--experiments", "7", "--items", "2", "--seed", "3", "--decimal-separator", ","});
    for (const auto& line : Lines(shares.out)) {
        // Only share lines start with "+". The 0% and 100% shares are whole numbers. A share such
        // as 1 in 7 has a fraction, which must be written with the comma given.
        if (line.starts_with("+") && line.find(" (0%)") == std::string::npos &&
            line.find("(100%)") == std::string::npos) {
            EXPECT_NE(line.find(','), std::string::npos) << line;
        }
    }
}

TEST(Runner, FailsLikeTheWindowOnAnUnconvertibleField) {
    const Outcome price = RunRunner({"--item-price", "2147483648", "--seed", "1"});
    // 2147483648 is one above the largest 32-bit int. The run starts and prints its start line,
    // then stops with status 1 when the field is converted.
    EXPECT_EQ(price.status, 1);
    EXPECT_EQ(price.out, "-------------Старт-------------\n");
    // The value comes back padded with zeros to 12 digits.
    EXPECT_EQ(price.err, "'002147483648' is not a valid integer value\n");

    const Outcome crystals =
        RunRunner({"--crystal-price", "999999999999", "--items", "2", "--seed", "1"});
    EXPECT_EQ(crystals.status, 1);
    // This field is converted only after the first round, so its failure comes after one round
    // line.
    EXPECT_EQ(Lines(crystals.out).size(), 2u);  // the start line and the first round line
    EXPECT_EQ(crystals.err, "'999999999999' is not a valid integer value\n");
}

TEST(Runner, RefusesAMalformedCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        std::string named;  // and what it accepts
    };
    // The seed's message is matched only up to "to", so its upper bound is left unchecked.
    // 18446744073709551616 is one above the largest 64-bit unsigned number. A sign, as in "+5",
    // and an empty text are refused just like letters.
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
        {{"--decimal-separator"}, "--decimal-separator takes a text"},
        {{"--items", "5", "extra"}, "unknown option 'extra'"},
    };
    for (const auto& [arguments, named] : cases) {
        const Outcome outcome = RunRunner(arguments);
        // Every malformed command line exits with 2 before printing anything. Its fault goes on
        // exactly one line of standard error, and named need only be part of that line.
        EXPECT_EQ(outcome.status, 2) << named;
        EXPECT_EQ(outcome.out, "") << named;
        const auto errLines = Lines(outcome.err);
        ASSERT_EQ(errLines.size(), 1u) << named;
        EXPECT_NE(errLines[0].find(named), std::string::npos) << errLines[0];
    }
}

TEST(Runner, ShowsItsUsage) {
    const Outcome outcome = RunRunner({"--help"});
    EXPECT_EQ(outcome.status, 0);
    // The usage goes to standard output, with status 0.
    EXPECT_NE(outcome.out.find("--crystal-price"), std::string::npos);
}

}  // namespace
