/*
 * Checks LogLine, which builds a line in one reused buffer. Start begins a new line, Int, Grouped
 * and Text append to it, and View shows it. Its number output must match IntText, GroupThousands
 * and DecimalText.
 */
#include "LogLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "NumberText.h"

namespace calc {
namespace {

TEST(LogLine, WritesNumbersAsTheTextFunctionsDo) {
    const std::int64_t values[] = {0,
                                   7,
                                   123,
                                   1'000,
                                   100'000,
                                   1'234'567,
                                   -1,
                                   -123,
                                   -1'234,
                                   std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min()};
    LogLine line;
    for (const std::int64_t value : values) {
        // One LogLine serves every value, so Start must drop the previous line.
        EXPECT_EQ(line.Start("").Int(value).View(), IntText(value));
        EXPECT_EQ(line.Start("").Grouped(value).View(), GroupThousands(IntText(value)));
    }
    // The last value, 29 × 2'147'483'647², needs more than 64 bits.
    const UInt128 wide[] = {0, 999, std::numeric_limits<std::uint64_t>::max(),
                            Multiply(29ull * 2147483647ull, 2147483647ull)};
    for (const UInt128 value : wide) {
        EXPECT_EQ(line.Start("").Grouped(value).View(), GroupThousands(DecimalText(value)));
    }
}

TEST(LogLine, BuildsEachLineAfreshInTheSameBuffer) {
    LogLine line;
    line.Start("точим на +").Int(4).Text(" : ");
    const std::size_t signsStart = line.Size();
    // Each sign place is three characters wide and the returned pointer is at the first place. So
    // +1 lands in the middle of place one, and place[3] in the middle of place two.
    char* place = line.AppendSignPlaces(3) + 1;
    place[0] = '+';
    place[3] = '-';
    line.Truncate(signsStart + 6);  // the third item was not attempted
    EXPECT_EQ(line.View(), "точим на +4 :  +  - ");
    EXPECT_EQ(line.Start("+").Int(14).Text(" : ").Grouped(1000).View(), "+14 : 1'000");
}

}  // namespace
}  // namespace calc
