// Whole logs of seeded runs across the settings, held as digests of the bytes the run wrote
// before the way it reads its settings and builds its lines was reworked: a change to either
// that alters a single byte, or moves a failure, shows here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EnchantRun.h"
#include "MemoryWindow.h"
#include "NumberText.h"

namespace calc {
namespace {

using testing::MemoryWindow;

// FNV-1a over the lines, each ended by '\n' as the runner writes them.
std::uint64_t LogDigest(const std::vector<std::string>& log) {
    // Starts from the FNV-1a 64-bit offset basis. Each byte is XORed in and then multiplied by the
    // FNV prime, and the product wraps modulo 2^64 as unsigned arithmetic does. The digest
    // therefore depends on the order of the bytes as well as on which bytes occur.
    std::uint64_t digest = 0xcbf29ce484222325u;
    const auto take = [&digest](char c) {
        // Casting through unsigned char keeps bytes at 0x80 and above, such as those of the UTF-8
        // round lines, from being sign-extended over all 64 bits where char is signed. Without it
        // the same log would give a different digest on such platforms.
        digest ^= static_cast<unsigned char>(c);
        digest *= 0x100000001b3u;
    };
    for (const std::string& line : log) {
        for (const char c : line) {
            take(c);
        }
        // The newline after every line makes the line breaks count: {"ab", "c"} and {"a", "bc"}
        // hash differently, and an empty line still changes the digest.
        take('\n');
    }
    return digest;
}

// The settings a case starts the window with. Each case names only the fields it changes, through
// designated initializers, which must follow this declaration order. The money fields hold the
// text as typed into the window: twelve digits in groups of three.
struct Settings {
    std::int32_t items = 15;
    std::int32_t chance = 40;
    std::int32_t experiments = 100;
    std::int32_t keepCount = 1;
    bool blessed = false;
    const char* itemPrice = "000'000'000'000";
    const char* scrollPrice = "000'000'000'000";
    const char* blessedPrice = "000'000'000'000";
    const char* crystals = "000'000'000'000";
    const char* crystalPrice = "000'000'000'000";
};

// Where the window would handle its input: the caption just set names the experiment.
using Changes = std::function<void(MemoryWindow&, std::size_t experiment)>;

// One seeded run and what it must give. lines is the length of the log and digest is its
// LogDigest. When failure is set, both cover only the lines written before the run stopped.
struct SeededCase {
    const char* name;
    Settings settings;
    std::uint64_t seed;
    std::size_t lines;
    std::uint64_t digest;
    const char* failure = nullptr;  // the message the run stops with, if it does
    // Called whenever the window handles its pending messages. When it is null, the window keeps
    // what Apply set for the whole run.
    Changes changes = nullptr;
};

// Writes every setting into the window, where the run reads it. A field left at its Settings
// default still overwrites whatever the window held before.
void Apply(MemoryWindow& window, const Settings& settings) {
    window.counts[CountField::ItemCount] = settings.items;
    window.counts[CountField::ChancePercent] = settings.chance;
    window.counts[CountField::Experiments] = settings.experiments;
    window.counts[CountField::KeepCount] = settings.keepCount;
    window.blessed = settings.blessed;
    window.moneyFields[MoneyField::ItemPrice] = settings.itemPrice;
    window.moneyFields[MoneyField::ScrollPrice] = settings.scrollPrice;
    window.moneyFields[MoneyField::BlessedScrollPrice] = settings.blessedPrice;
    window.moneyFields[MoneyField::CrystalsPerItem] = settings.crystals;
    window.moneyFields[MoneyField::CrystalPrice] = settings.crystalPrice;
}

// kLargest is the largest value a 32-bit signed integer holds, and kTooLarge is one past it.
// kNoDigit keeps the separators but has no digit, which the failures below report as an empty
// value.
const char* const kTooLarge = "002'147'483'648";
const char* const kNoDigit = "   '   '   '   ";
const char* const kLargest = "002'147'483'647";

// Each case has its own seed. The three cases that fail after one line share one digest, so that
// line does not depend on which price fails. The blessed case and the one-item case finish despite
// a bad crystal price, so neither reads that field in those settings.
const SeededCase kCases[] = {
    {"defaults", {}, 1, 999, 0x9520aa5156720d58},
    {"largest log",
     {.items = 30,
      .chance = 100,
      .experiments = 1000,
      .itemPrice = "000'001'000'000",
      .scrollPrice = "000'001'000'000",
      .blessedPrice = "000'001'000'000",
      .crystals = "000'001'000'000",
      .crystalPrice = "000'001'000'000"},
     1,
     18014,
     0xad61c6d9573ca93e},
    {"prices and crystals",
     {.items = 30,
      .chance = 70,
      .experiments = 1000,
      .itemPrice = "000'001'000'000",
      .scrollPrice = "000'000'025'000",
      .crystals = "000'000'000'010",
      .crystalPrice = "000'000'000'300"},
     2,
     15712,
     0x3b7eb8f5c00db5d4},
    {"blessed",
     {.items = 20,
      .chance = 55,
      .experiments = 200,
      .blessed = true,
      .scrollPrice = "000'000'001'000",
      .blessedPrice = "000'000'100'000",
      .crystals = kTooLarge,  // never read with blessed scrolls
      .crystalPrice = kNoDigit},
     3,
     2391,
     0x9e2534254283d389},
    {"keep-count and crystal values past 64 bits",
     {.items = 12,
      .chance = 50,
      .experiments = 300,
      .keepCount = 3,
      .itemPrice = kLargest,
      .scrollPrice = kLargest,
      .crystals = kLargest,
      .crystalPrice = kLargest},
     4,
     2819,
     0x77dfadac7fd8e1e0},
    {"chance 1", {.items = 2, .chance = 1, .experiments = 50}, 5, 414, 0xc71e7d265b2ef53a},
    {"chance 99", {.items = 5, .chance = 99, .experiments = 50}, 6, 914, 0x4cb95324bcbafa11},
    {"one item",
     {.items = 1, .experiments = 10, .crystalPrice = kTooLarge},
     7,
     84,
     0x743a9bb589fbfc9e},
    {"keep-count above the batch",
     {.items = 8, .experiments = 10, .keepCount = 99},
     8,
     84,
     0x15979cf59c6230e},
    {"no experiment", {.experiments = 0}, 9, 14, 0xa651beac6d42de},
    {"item count 0 and chance 0 read mid-edit",
     {.items = 0, .chance = 0, .experiments = 3, .itemPrice = "000'000'000'777"},
     10,
     35,
     0x9ed342e05222329b},
    {"chance 0", {.items = 4, .chance = 0, .experiments = 20}, 11, 174, 0x2e1dbc721117981e},
    {"item price too large",
     {.experiments = 5, .itemPrice = kTooLarge},
     12,
     1,
     0xe72a5e21b17a053d,
     "'002147483648' is not a valid integer value"},
    {"scroll price with no digit",
     {.experiments = 5, .scrollPrice = kNoDigit},
     13,
     1,
     0xe72a5e21b17a053d,
     "'' is not a valid integer value"},
    {"blessed price too large",
     {.items = 3, .experiments = 5, .blessed = true, .blessedPrice = "999'999'999'999"},
     14,
     1,
     0xe72a5e21b17a053d,
     "'999999999999' is not a valid integer value"},
    {"crystal price fails before the crystals per item",
     {.items = 6, .experiments = 5, .crystals = "100'000'000'001", .crystalPrice = kTooLarge},
     15,
     2,
     0xd2e1ae157b08788,
     "'002147483648' is not a valid integer value"},
    {"crystals per item too large",
     {.items = 6, .experiments = 5, .crystals = "100'000'000'001"},
     16,
     2,
     0x9dbb337efedba004,
     "'100000000001' is not a valid integer value"},
    // Settings changed in the window during a run take effect from the next experiment on.
    {"settings changed between experiments",
     {.items = 10, .chance = 60, .experiments = 40, .scrollPrice = "000'000'000'100"},
     17,
     468,
     0xe361ce94637a938f,
     nullptr,
     [](MemoryWindow& window, std::size_t experiment) {
         // With n captions set, experiment 6 gets blessed scrolls (6 is a multiple of 3), chance
         // 20 + 12 = 32, 2 + 6 = 8 items and keep-count 1 + 2 = 3. The chance climbs by 2 per
         // experiment and reaches 100 at n = 40.
         window.blessed = experiment % 3 == 0;
         window.counts[CountField::ChancePercent] = 20 + static_cast<std::int32_t>(experiment) * 2;
         window.counts[CountField::ItemCount] = 2 + static_cast<std::int32_t>(experiment % 29);
         window.counts[CountField::KeepCount] = 1 + static_cast<std::int32_t>(experiment % 4);
         window.counts[CountField::Experiments] = 1;  // the run keeps the number it started with
         window.moneyFields[MoneyField::ItemPrice] =
             experiment % 2 == 0 ? "000'000'012'345" : "000'000'000'001";
         window.moneyFields[MoneyField::BlessedScrollPrice] =
             window.blessed ? "000'000'000'500" : kNoDigit;  // read only when blessed
         // The run ends without a failure even though these values are not in the twelve-digit
         // form.
         window.moneyFields[MoneyField::CrystalsPerItem] = experiment % 5 == 0 ? "7" : "000'1";
     }},
    {"crystal price spoilt in the middle of a run",
     {.items = 5, .chance = 50, .experiments = 30},
     18,
     102,
     0xdf23231a36fe1962,
     "'099999999999' is not a valid integer value",
     [](MemoryWindow& window, std::size_t experiment) {
         // From experiment 12 on, the crystal price holds a twelve-digit value past the 32-bit
         // range. The run stops on it with 102 lines, and the lines of the earlier experiments are
         // kept.
         if (experiment == 12) {
             window.moneyFields[MoneyField::CrystalPrice] = "099'999'999'999";
         }
     }},
    {"item count cut to 1 while the crystal field is empty",
     {.items = 5, .chance = 50, .experiments = 8},
     19,
     37,
     0x1ab9bcb5eb21d485,
     "'' is not a valid integer value",
     [](MemoryWindow& window, std::size_t experiment) {
         // Up to experiment 5 only one item is run, and the one-item case shows the crystal price
         // is not read then. So the empty field, set from experiment 3 on, can only fail the run
         // once experiment 6 brings back five items.
         window.counts[CountField::ItemCount] = experiment < 6 ? 1 : 5;
         window.moneyFields[MoneyField::CrystalPrice] = experiment > 2 ? kNoDigit : "1";
     }},
};

// Hands the round signs of every experiment back, as the JSON output asks for them.
class SignsWindow : public MemoryWindow {
  public:
    // Returning true asks the run to fill roundSigns in every record passed to ExperimentEnded.
    bool WantsRoundSigns() const override { return true; }
    void ExperimentEnded(const ExperimentRecord& record) override {
        // Sums one entry per round over every experiment that ended, so the total can be set
        // against the round lines in the log.
        rounds += record.result.roundSigns.size();
    }
    std::size_t rounds = 0;
};

// What a run left behind: the log lines it wrote, and the ConversionError message if it stopped on
// one.
struct Outcome {
    std::vector<std::string> log;
    std::optional<std::string> failure;
};

// How the run is driven: whole, by calc::Run; step by step, as a view that returns to its event
// loop between two experiments drives it; or whole with a source of another type, whose draws
// are made one call each.
enum class Drive { WholeRun, StepByStep, OtherSource };

// A RandomSource that is not a SeededRandom but yields exactly the draws SeededRandom gives for
// the same seed. The run must therefore produce the same log through it.
class ForwardingRandom final : public RandomSource {
  public:
    explicit ForwardingRandom(std::uint64_t seed) : seeded_(seed) {}
    std::uint32_t Below(std::uint32_t bound) override { return seeded_.Below(bound); }

  private:
    SeededRandom seeded_;
};

// Fills the window from the case, hooks the case's changes to the window's pending-message
// handling, and runs the case the chosen way with its seed.
Outcome RunCase(MemoryWindow& window, const SeededCase& seededCase, Drive drive = Drive::WholeRun) {
    Apply(window, seededCase.settings);
    if (seededCase.changes) {
        // The number of captions set so far is passed as the experiment number. seededCase refers
        // into kCases, so it outlives the window that holds this lambda.
        window.onPendingMessages = [&seededCase](MemoryWindow& h) {
            seededCase.changes(h, h.captions.size());
        };
    }
    // Both sources start from the same seed; only the one the chosen drive uses is drawn from.
    SeededRandom random(seededCase.seed);
    ForwardingRandom forwarding(seededCase.seed);
    Outcome outcome;
    try {
        switch (drive) {
            case Drive::WholeRun:
                testing::RunIn(window, random, ",");
                break;
            case Drive::StepByStep: {
                EnchantRun run(window, window, random, ",");
                // Handling pending messages between two steps is what applies the case's changes,
                // as an event loop returning between experiments would. The loop ends when Step
                // returns false.
                while (run.Step()) {
                    window.ProcessPendingMessages();
                }
                break;
            }
            case Drive::OtherSource:
                testing::RunIn(window, forwarding, ",");
                break;
        }
    } catch (const ConversionError& error) {
        outcome.failure = error.what();
    }
    // Taken after the try block, so a run that failed still reports the lines it wrote before it
    // stopped.
    outcome.log = window.log;
    return outcome;
}

// Runs every case whole and checks the line count, the digest and the failure. On a mismatch, the
// message prints the actual digest in the same hexadecimal form as the table.
TEST(SeededLog, IsTheSameByteForByteForEverySetting) {
    for (const SeededCase& seededCase : kCases) {
        SCOPED_TRACE(seededCase.name);
        MemoryWindow window;
        const Outcome outcome = RunCase(window, seededCase);
        EXPECT_EQ(outcome.log.size(), seededCase.lines);
        EXPECT_EQ(LogDigest(outcome.log), seededCase.digest)
            << std::hex << "0x" << LogDigest(outcome.log) << std::dec << ", " << outcome.log.size()
            << " lines";
        // A failed run leaves the log window hidden, and a finished run shows it.
        if (seededCase.failure) {
            EXPECT_EQ(outcome.failure, std::string(seededCase.failure));
            EXPECT_FALSE(window.logVisible);
        } else {
            EXPECT_EQ(outcome.failure, std::nullopt);
            EXPECT_TRUE(window.logVisible);
        }
    }
}

// Each case is run whole once as the reference, then step by step and with the forwarding source.
// The log and the failure must match the reference exactly.
TEST(SeededLog, IsTheSameWhicheverWayTheRunIsDriven) {
    for (const SeededCase& seededCase : kCases) {
        SCOPED_TRACE(seededCase.name);
        MemoryWindow whole;
        const Outcome reference = RunCase(whole, seededCase, Drive::WholeRun);
        for (const Drive drive : {Drive::StepByStep, Drive::OtherSource}) {
            MemoryWindow window;
            const Outcome outcome = RunCase(window, seededCase, drive);
            EXPECT_EQ(outcome.log, reference.log);
            EXPECT_EQ(outcome.failure, reference.failure);
        }
    }
}

// Asking for round signs must change neither the log nor the failure.
TEST(SeededLog, IsTheSameWhenTheWindowAsksForTheRoundSigns) {
    for (const SeededCase& seededCase : kCases) {
        SCOPED_TRACE(seededCase.name);
        MemoryWindow plain;
        SignsWindow signs;
        const Outcome withoutSigns = RunCase(plain, seededCase);
        const Outcome withSigns = RunCase(signs, seededCase);
        EXPECT_EQ(withSigns.log, withoutSigns.log);
        EXPECT_EQ(withSigns.failure, withoutSigns.failure);
        // Lines that begin with this word are the log's round lines.
        const auto roundLines = static_cast<std::size_t>(
            std::count_if(withSigns.log.begin(), withSigns.log.end(),
                          [](const std::string& line) { return line.starts_with("точим"); }));
        // A failing run ends before its last experiment hands its signs back.
        EXPECT_LE(signs.rounds, roundLines);
        // Only a run that finishes hands back one sign entry for every round line.
        if (!seededCase.failure) {
            EXPECT_EQ(signs.rounds, roundLines);
        }
    }
}

}  // namespace
}  // namespace calc
