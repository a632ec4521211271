#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace form {

// When a run lets the window be seen and used. A screen shows a frame every 16 ms, and a look at
// the window system's input, with the repaint of the caption it brings, costs far more than an
// experiment: so a frame is due at a run's first experiment and then once 16 ms have passed.
class RunPacing {
  public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::milliseconds kFrame{16};

    explicit RunPacing(Clock clock) : clock_(std::move(clock)) {}

    // A run begins: its first frame is due at once.
    void Restart() { frameStarted_.reset(); }
    // Whether a frame is due now; one that is, is begun.
    bool FrameDue();

  private:
    Clock clock_;
    std::optional<std::chrono::steady_clock::time_point> frameStarted_;
};

}  // namespace form
