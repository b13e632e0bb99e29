#pragma once

#include "support/SystemLog.h"

#include <string>
#include <vector>

namespace brimvale::testing {

// Keeps every log line for the test to read.
class RecordingLog final : public SystemLog {
public:
    void write(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

} // namespace brimvale::testing
