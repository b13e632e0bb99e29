#include "support/SystemLog.h"

#include <unistd.h>

#include <string>

namespace brimvale {

void StandardErrorLog::write(std::string_view line)
{
    // One write call per line keeps lines from different threads from interleaving.
    std::string whole;
    whole.reserve(line.size() + 1);
    for (char c : line) whole += (c == '\n' ? ' ' : c);
    whole += '\n';
    std::size_t done = 0;
    while (done < whole.size()) {
        const ssize_t n = ::write(STDERR_FILENO, whole.data() + done, whole.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace brimvale
