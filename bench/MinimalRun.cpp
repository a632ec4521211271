// The least program that does what enchant-run does for a run with every money field at 0, no
// blessed scrolls and a keep-count of 1: the same engine and bounded draw, so the same draws,
// the same experiments and the same lines, written through stdio. The runner's whole process is
// measured against this one; runner-process-bench checks first that both write the same bytes.
//
// Usage: minimal-run ITEMS CHANCE EXPERIMENTS SEED

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Default-constructed here and seeded once in main, so every experiment continues one sequence of
// draws.
std::mt19937_64 engine;

// Lemire's bounded draw, as the runner's random source makes it.
std::uint32_t Below(std::uint32_t bound) {
    // The high 64 bits of the 128-bit product of a draw and bound give a value in [0, bound); the
    // low 64 bits decide whether the draw is biased.
    unsigned __int128 product = static_cast<unsigned __int128>(engine()) * bound;
    // The threshold below is always less than bound, so a low half of at least bound can never be
    // rejected, and the modulo is skipped.
    if (static_cast<std::uint64_t>(product) < bound) {
        // The threshold is 2^64 mod bound, taken in unsigned arithmetic; for bound 100 it is 16,
        // so only draws whose low half is below 16 are drawn again.
        const std::uint64_t rejected = (0 - std::uint64_t{bound}) % bound;
        while (static_cast<std::uint64_t>(product) < rejected) {
            product = static_cast<unsigned __int128>(engine()) * bound;
        }
    }
    return static_cast<std::uint32_t>(product >> 64);
}

// One line buffer shared by every append; each WriteLine empties it.
std::string line;

void Append(std::int64_t value) {
    char digits[24];
    line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// A separator goes before digit i when count - i is a multiple of 3; for 1000000, count is 7,
// giving 1'000'000.
void AppendGrouped(std::int64_t value) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto count = end - digits;
    for (auto i = 0; i < count; ++i) {
        if (i != 0 && (count - i) % 3 == 0) {
            line += '\'';
        }
        line += digits[i];
    }
}

void WriteLine() {
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    line.clear();
}

void WriteLine(const char* text) {
    line = text;
    WriteLine();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: minimal-run ITEMS CHANCE EXPERIMENTS SEED\n", stderr);
        return 2;
    }
    const std::int64_t items = std::atoi(argv[1]);
    const std::int64_t chance = std::atoi(argv[2]);
    const int experiments = std::atoi(argv[3]);
    engine.seed(std::strtoull(argv[4], nullptr, 10));
    // With every money field at 0, each cost and total prints as 0.
    const std::int64_t price = 0;

    // Indexed by final level, which is at most 14.
    int endedAt[15] = {};
    WriteLine("-------------Старт-------------");
    for (int experiment = 1; experiment <= experiments; ++experiment) {
        std::int64_t left = items;
        std::int64_t level = 3;
        std::int64_t scrollsCost = 0;
        std::int64_t crystalValue = 0;
        // The loop stops at +14 or once a single item is left.
        while (level < 14 && left > 1) {
            scrollsCost += left * price;
            line = "точим на +";
            Append(level + 1);
            line += " : ";
            std::int64_t successes = 0;
            for (std::int64_t item = 1; item <= left; ++item) {
                // When every other item has failed, the last one is kept without a draw. Its
                // scroll is taken back and the level is lowered so the ++level below leaves it
                // unchanged. For example, with 2 items left and the first failing, one item stays
                // at the same level.
                if (item == left && successes == 0) {
                    scrollsCost -= price;
                    --level;
                    successes = 1;
                    break;
                }
                // A draw of 1 to 100 succeeds when it is at most chance, so chance 100 never
                // fails.
                if (std::int64_t{Below(100)} + 1 > chance) {
                    line += " - ";
                } else {
                    ++successes;
                    line += " + ";
                }
            }
            WriteLine();
            crystalValue += (left - successes) * price * price;
            left = successes;
            ++level;
        }
        ++endedAt[level];
        line = "На покупку ";
        AppendGrouped(items);
        line += " предмета(ов) по ";
        AppendGrouped(price);
        line += " адден нужно ";
        AppendGrouped(price * items);
        line += " адден";
        WriteLine();
        line = "На покупку ";
        AppendGrouped(items * 3);
        line += " скролов для заточки ";
        AppendGrouped(items);
        line += " предметов до уровня +3 нужно ";
        AppendGrouped(price * items * 3);
        line += " адден";
        WriteLine();
        line = "На покупку скролов для заточки предметов после уровня +3 нужно ";
        AppendGrouped(scrollsCost);
        line += " адден";
        WriteLine();
        line = "Для начала заточки необходимо иметь ";
        AppendGrouped(price * items + price * items * 3 + scrollsCost);
        line += " адден";
        WriteLine();
        line = "От сломанных предметов останеться кристаллов на сумму ";
        AppendGrouped(crystalValue);
        line += " аденн";
        WriteLine();
        line = "У нас остался ";
        Append(left);
        line += " предмет заточенный на +";
        Append(level);
        WriteLine();
        WriteLine("");
    }
    WriteLine("-------------Итого-------------");
    // Only levels 4 to 14 are listed, each with its share of the experiments.
    for (int level = 4; level <= 14; ++level) {
        char share[32];
        std::snprintf(share, sizeof share, "%.15g", endedAt[level] * 100.0 / experiments);
        line = "+";
        Append(level);
        line += " : ";
        Append(endedAt[level]);
        line += " (";
        line += share;
        line += "%)";
        WriteLine();
    }
    WriteLine("-------------Финиш-------------");
    // Exits with 1 if flushing stdout fails.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
