#include "views/SymbolIcons.h"

#include <algorithm>

namespace brimvale {

std::optional<std::string_view> freedesktopIconName(std::string_view symbolName)
{
    const auto found =
        std::ranges::find(symbolIconNames, symbolName, &std::pair<std::string_view, std::string_view>::first);
    if (found == symbolIconNames.end()) return std::nullopt;
    return found->second;
}

} // namespace brimvale
