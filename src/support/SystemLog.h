#pragma once

#include <string_view>

namespace brimvale {

// Where the program's few failure lines go. One call, one line; there are no levels.
// Called on any thread; implementations keep each line whole.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(std::string_view line) = 0;
};

// Writes each line to standard error.
class StandardErrorLog final : public SystemLog {
public:
    void write(std::string_view line) override;
};

// Drops every line: the fallback where no log is wanted.
class NullLog final : public SystemLog {
public:
    void write(std::string_view) override {}
};

} // namespace brimvale
