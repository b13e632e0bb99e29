/*
 * Finds a symbol name in the table by exact, case-sensitive match.
 */
#include "views/SymbolIcons.h"

#include <algorithm>

namespace brimvale {

bool isDrawnSymbol(std::string_view symbolName)
{
    return std::ranges::find(drawnSymbols, symbolName) != drawnSymbols.end();
}

} // namespace brimvale
