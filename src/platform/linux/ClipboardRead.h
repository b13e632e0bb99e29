#pragma once

#include "support/SharedText.h"

#include <cstddef>
#include <optional>

namespace brimvale {

// The largest copy the clipboard history records, in bytes. A larger one is not recorded at all:
// a truncated entry would lose data on its Copy back. It also bounds what a read keeps in memory
// while another program sends, however long that program would go on.
inline constexpr std::size_t maxClipboardTextBytes = 8 * 1024 * 1024;

// What one read of another program's copy came to.
struct ClipboardRead {
    // Nothing when the copy holds no text, is marked secret, was not given in time or is too large.
    std::optional<SharedText> text;
    // The copy held more than maxClipboardTextBytes: nothing of it was kept.
    bool tooLarge = false;
};

// The log line for a copy too large to record.
inline constexpr const char* clipboardTooLargeLine = "Clipboard: a copy of more than 8 MB was not recorded";
// The log line for a paste of such a copy, which reads no more of it either.
inline constexpr const char* pasteTooLargeLine = "Clipboard: a copy of more than 8 MB cannot be pasted into a note";

} // namespace brimvale
