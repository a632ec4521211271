// The tables compiled into the Windows runner decide every code point as the Linux runner does.

#include "CharClassTable.h"

#include <gtest/gtest.h>

#include "CharClass.h"

namespace runner {
namespace {

#include "CharClassRanges.inc"

// Each of the three tables must give the same answer as its matching CharClass function for every
// one of the 0x110000 code points.
TEST(CharClassTable, DecidesEveryCodePointAsTheLinuxRunner) {
    int differing = 0;
    // The scan stops after 20 differing code points, so a broken table reports a bounded list of
    // them, in hex.
    for (char32_t c = 0; c <= 0x10FFFF && differing < 20; ++c) {
        const bool alike = InRanges(kHiddenOnTerminal, c) == HiddenOnTerminal(c) &&
                           InRanges(kPunctuationOrSymbol, c) == PunctuationOrSymbol(c) &&
                           InRanges(kReadsAsSignOrGrouping, c) == ReadsAsSignOrGrouping(c);
        if (!alike) {
            ++differing;
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
}

TEST(CharClassTable, FindsTheEndsOfItsRanges) {
    // Ranges are inclusive at both ends. The probes sit on and just beside each end, including a
    // one-point range at 0x20 and the last code point, 0x10FFFF.
    static constexpr CodePointRange kRanges[] = {{0x20, 0x20}, {0x41, 0x5A}, {0x10FFFF, 0x10FFFF}};
    for (const auto& [c, inside] : {std::pair<char32_t, bool>{0, false},
                                    {0x1F, false},
                                    {0x20, true},
                                    {0x21, false},
                                    {0x40, false},
                                    {0x41, true},
                                    {0x4D, true},
                                    {0x5A, true},
                                    {0x5B, false},
                                    {0x10FFFE, false},
                                    {0x10FFFF, true}}) {
        // The code point is printed as a number, so a failure names it.
        EXPECT_EQ(InRanges(kRanges, c), inside) << static_cast<unsigned>(c);
    }
}

}  // namespace
}  // namespace runner
