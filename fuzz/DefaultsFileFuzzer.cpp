// Feeds arbitrary bytes to the defaults store as the content of its file, through its public
// interface only, and checks what must hold for any file: no crash, and rewriting the file for one
// assignment changes what no other key reads as.
#include "platform/linux/JsonFileDefaultsStore.h"
#include "support/ManualScheduler.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition) __builtin_trap();
}

// One folder for the whole run; emptied before each input, so files moved aside do not pile up.
const std::filesystem::path& folder()
{
    static const std::filesystem::path made = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimvale-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return made;
}

// The keys the file names, when it is a JSON object at all, plus the ones the program reads.
std::vector<std::string> keysOf(std::string_view text)
{
    std::vector<std::string> keys{"quickNotes", "hoverTriggerSize", "fuzzWritten"};
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_object()) {
        for (const auto& item : document.items())
            keys.push_back(item.key());
    }
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brimvale;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
        std::filesystem::remove(entry.path());
    const auto file = folder() / "defaults.json";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    NullLog log;
    // Writes wait on this queue, and each store writes what is still waiting as it is destroyed.
    ManualScheduler scheduler;
    Executor& writes = scheduler.makeQueue("defaults");
    const std::vector<std::string> keys = keysOf(bytes);
    std::vector<std::optional<DefaultsValue>> read;
    {
        JsonFileDefaultsStore store(file, log, writes);
        for (const auto& key : keys)
            read.push_back(store.value(key));
        store.setValue("fuzzWritten", DefaultsValue(std::int64_t{7}));
        require(store.value("fuzzWritten") == DefaultsValue(std::int64_t{7}));
    }
    JsonFileDefaultsStore reread(file, log, writes);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "fuzzWritten") continue;
        require(reread.value(keys[i]) == read[i]);
    }
    require(reread.value("fuzzWritten") == DefaultsValue(std::int64_t{7}));
    return 0;
}
