#pragma once

// The outcomes of one round of the exact model, shared by the exact odds and the planner: each
// attempt succeeds with probability chance / 100, and a last item whose companions all failed is
// kept untried.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace calc::detail {

// Probabilities of one item's attempt; both are formed directly so that neither is 1 - x.
struct AttemptOdds {
    double success;
    double failure;
};

inline AttemptOdds OddsOfChance(std::int32_t chancePercent) {
    // The roll is 1 to 100 and succeeds when it does not exceed the chance.
    const int chance = std::clamp(chancePercent, 0, 100);
    return {chance / 100.0, (100 - chance) / 100.0};
}

// The outcomes of a round that starts with n items, for every n: the chance that the round keeps
// the last item untried and ends the experiment, and the chance of each number of items that go
// on to the next level.
class RoundSteps {
  public:
    RoundSteps(int itemCount, AttemptOdds odds)
        : stride_(itemCount + 1),
          keepsLast_(itemCount + 1, 0.0),
          goOn_(static_cast<std::size_t>(stride_) * stride_, 0.0) {
        std::vector<double> successPower(itemCount + 1, 1.0);
        std::vector<double> failurePower(itemCount + 1, 1.0);
        for (int i = 1; i <= itemCount; ++i) {
            successPower[i] = successPower[i - 1] * odds.success;
            failurePower[i] = failurePower[i - 1] * odds.failure;
        }
        std::vector<double> choose(itemCount + 1, 0.0);
        for (int n = 2; n <= itemCount; ++n) {
            const int tried = n - 1;  // before the last item
            choose[0] = 1;
            for (int j = 1; j <= tried; ++j) {
                choose[j] = choose[j - 1] * (tried - j + 1) / j;  // exact: C(29, 14) < 2^53
            }
            keepsLast_[n] = failurePower[tried];
            double* goOn = GoOnRow(n);
            for (int j = 1; j <= tried; ++j) {
                const double firstTried = choose[j] * successPower[j] * failurePower[tried - j];
                goOn[j + 1] += firstTried * odds.success;
                goOn[j] += firstTried * odds.failure;
            }
        }
    }

    double KeepsLast(int items) const { return keepsLast_[items]; }
    double GoOn(int items, int goOn) const {
        return goOn_[static_cast<std::size_t>(items) * stride_ + goOn];
    }

  private:
    double* GoOnRow(int items) { return goOn_.data() + static_cast<std::size_t>(items) * stride_; }

    int stride_;
    std::vector<double> keepsLast_;
    std::vector<double> goOn_;
};

}  // namespace calc::detail
