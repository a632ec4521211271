#pragma once

// The START run. The host (window, runner or test) calls Run; Run reads the settings through
// the host when it needs them, runs each experiment (Experiment.h) and writes every log line
// and the progress caption back through the host.

#include <cstdint>
#include <string>
#include <string_view>

#include "RandomSource.h"
#include "RunHost.h"

namespace calc {

// Clears the log and fills it with one whole run. Throws ConversionError when a money field
// read during the run cannot be converted; the lines appended until then stay in the log and
// the log stays hidden.
void Run(RunHost& host, RandomSource& random, std::string_view decimalSeparator);

std::string ProgressCaption(std::int32_t experiment, std::int32_t experiments);

}  // namespace calc
