#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "UInt128.h"

namespace calc {

// One line of the log built in place. The buffer keeps its capacity from one line to the next,
// so a run allocates for its longest line only; the run log gets the line as a view.
class LogLine {
  public:
    // Cleared and appended to rather than assigned: GCC 12 warns wrongly (-Wrestrict) about the
    // assignment of a view in a Release build.
    LogLine& Start(std::string_view text) {
        text_.clear();
        text_.append(text);
        return *this;
    }
    LogLine& Text(std::string_view text) {
        text_.append(text);
        return *this;
    }
    // Plain decimal text, as IntText writes it.
    LogLine& Int(std::int64_t value);
    // As GroupThousands of the decimal text: 1234567 is 1'234'567.
    LogLine& Grouped(std::int64_t value);
    LogLine& Grouped(UInt128 value);

    // " + " or " - " for each attempt of a round, of which there are at most attempts; Truncate
    // drops the places of those not made.
    char* AppendSignPlaces(std::int64_t attempts);
    void Truncate(std::size_t size) { text_.resize(size); }

    std::size_t Size() const { return text_.size(); }
    std::string_view View() const { return text_; }

  private:
    LogLine& GroupedDigits(std::string_view digits);

    std::string text_;
};

}  // namespace calc
