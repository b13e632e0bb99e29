#pragma once

#include "services/Pasteboard.h"

#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// A clipboard a test copies to by hand. Every copy, and every write through the port, moves the
// change token on, as the system clipboard does.
class FakePasteboard final : public NullPasteboard {
public:
    // Another program copies `text`; nothing stands for a copy without text (an image).
    void copy(std::optional<SharedText> text)
    {
        content = std::move(text);
        ++count;
    }

    std::int64_t changeCount() const override { return count; }
    std::optional<SharedText> plainText() const override
    {
        ++reads;
        return content;
    }
    void setPlainText(const SharedText& text) override
    {
        writes.push_back(text);
        copy(text);
    }

    std::optional<SharedText> content;
    std::int64_t count = 41;
    mutable int reads = 0;
    std::vector<std::string> writes;
};

} // namespace brimvale
