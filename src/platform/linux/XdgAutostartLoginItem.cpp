#include "platform/linux/XdgAutostartLoginItem.h"

#include "platform/linux/PosixFiles.h"

#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <utility>

namespace brimvale {

namespace {

// An argument holding any of these must be quoted on an Exec line.
constexpr std::string_view reservedCharacters = " \t\n\"'\\><~|&;$*?#()`";
// Inside the quotes these four take a backslash before them.
constexpr std::string_view quotedEscapes = "\"`$\\";

// Exec quoting: the argument, quoted where needed, with '%' doubled so it is no field code.
std::string quoteArgument(std::string_view argument)
{
    const bool quoted = argument.empty() || argument.find_first_of(reservedCharacters) != std::string_view::npos;
    std::string out;
    if (quoted) out += '"';
    for (const char c : argument) {
        if (quoted && quotedEscapes.find(c) != std::string_view::npos) out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    if (quoted) out += '"';
    return out;
}

// The file's string rules, applied to every value before the Exec quoting is read.
std::string escapeString(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::string unescapeString(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: // not an escape of the string rules: the Exec quoting may still read it
            out += '\\';
            out += text[i];
        }
    }
    return out;
}

// The keys of the [Desktop Entry] group, as written (localised keys are kept under their own names).
std::map<std::string, std::string, std::less<>> desktopEntryKeys(std::string_view text)
{
    std::map<std::string, std::string, std::less<>> keys;
    bool inGroup = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) continue;
        std::string_view key = line.substr(0, equals);
        std::string_view value = line.substr(equals + 1);
        while (!key.empty() && key.back() == ' ')
            key.remove_suffix(1);
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        keys.emplace(std::string(key), std::string(value));
    }
    return keys;
}

bool sameProgram(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a == b) return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(std::filesystem::path entry, std::filesystem::path program)
    : entry_(std::move(entry))
    , program_(std::move(program))
{
}

std::filesystem::path XdgAutostartLoginItem::runningProgram()
{
    std::error_code error;
    std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    // A package upgrade replaces the file under a running program; the kernel then names the old
    // one deleted, while the same path holds the new program, which is what should start.
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
    return path;
}

std::string XdgAutostartLoginItem::execValue(const std::filesystem::path& program)
{
    return escapeString(quoteArgument(program.string()));
}

std::optional<std::string> XdgAutostartLoginItem::programOf(std::string_view execValue)
{
    const std::string exec = unescapeString(execValue);
    std::size_t i = exec.find_first_not_of(" \t");
    if (i == std::string::npos) return std::nullopt;
    const bool quoted = exec[i] == '"';
    if (quoted) ++i;
    std::string program;
    for (; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted && c == '"') return program;
        if (!quoted && (c == ' ' || c == '\t')) break;
        if (quoted && c == '\\' && i + 1 < exec.size() && quotedEscapes.find(exec[i + 1]) != std::string::npos) {
            program += exec[++i];
        } else if (c == '%') {
            // Only "%%" may stand in a program's name; a field code cannot.
            if (i + 1 == exec.size() || exec[i + 1] != '%') return std::nullopt;
            program += exec[++i];
        } else {
            program += c;
        }
    }
    if (quoted) return std::nullopt; // the closing quote is missing
    return program;
}

bool XdgAutostartLoginItem::entryStartsThisProgram() const
{
    // A desktop entry is a few lines; anything much larger is not one we wrote.
    const auto text = readFile(entry_, 1 << 20);
    if (!text) return false;
    const auto keys = desktopEntryKeys(*text);
    const auto value = [&keys](std::string_view key) {
        const auto it = keys.find(key);
        return it == keys.end() ? std::string() : it->second;
    };
    if (value("Hidden") == "true" || value("X-GNOME-Autostart-enabled") == "false") return false;
    const auto program = programOf(value("Exec"));
    return program && sameProgram(*program, program_);
}

std::optional<std::string> XdgAutostartLoginItem::registerItem()
{
    if (program_.empty()) return "the path of the running program is unknown";
    if (entryStartsThisProgram()) return std::nullopt;
    const std::string content = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Brimvale\n"
                                "Comment=The island at the top centre of the screen\n"
                                // The entry is named after the application id, as its icon is.
                                "Icon=" + entry_.stem().string() + "\n"
                                "Exec=" + execValue(program_) + "\n";
    return replaceFile(entry_, content, 0644);
}

std::optional<std::string> XdgAutostartLoginItem::unregisterItem()
{
    if (::unlink(entry_.c_str()) == 0 || errno == ENOENT) return std::nullopt;
    const int error = errno;
    return entry_.string() + ": " + errorText(error);
}

} // namespace brimvale
