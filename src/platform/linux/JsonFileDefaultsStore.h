#pragma once

#include "model/DefaultsStore.h"
#include "support/SystemLog.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace brimvale {

// The defaults store of the Linux desktop: one JSON object file, by default
// $XDG_CONFIG_HOME/brimvale/defaults.json.
//
// Values keep their kind: JSON booleans, integers, non-integral numbers, strings and arrays; a
// byte string is {"$data": "<base64>"}. Every assignment replaces the file atomically (temporary
// file, fsync, rename) before it returns, so a crash leaves the old or the new file, never a torn
// one. Entries of kinds this store does not know, and numbers beyond the range of a double, read
// as absent and are kept as they were written.
//
// A file that cannot be read or is not a JSON object is moved aside under a new name (never
// overwritten, never deleted), logged once, and every key starts absent.
// Main thread only; one instance per file.
class JsonFileDefaultsStore final : public DefaultsStore {
public:
    JsonFileDefaultsStore(std::filesystem::path file, SystemLog& log);

    // $XDG_CONFIG_HOME/brimvale/defaults.json, with ~/.config when the variable is unset or relative.
    static std::filesystem::path standardLocation();

    std::optional<DefaultsValue> value(std::string_view key) const override;
    bool hasValue(std::string_view key) const override;
    void copyValue(std::string_view from, std::string_view to) override;
    void setValue(std::string_view key, DefaultsValue value) override;
    void removeValue(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }

private:
    // A key's JSON text, kept so that a write only encodes the value that changed, and its value.
    // Byte strings read from the file are decoded on first use: the notes document is large and
    // reading the settings at start-up should not pay for it.
    struct Entry {
        std::string json;
        mutable std::optional<DefaultsValue> value;
        mutable bool decoded = false;
    };

    void load();
    bool readDocument(std::string_view text);
    void keepAside(const std::string& reason);
    void save();

    std::filesystem::path file_;
    SystemLog& log_;
    std::map<std::string, Entry, std::less<>> entries_;
    // Set when an unreadable file could not be moved aside: it must then never be replaced.
    bool mustNotWrite_ = false;
    // Set after a failed write was logged, so a full disk logs once rather than on every keystroke.
    bool writeFailureLogged_ = false;
};

} // namespace brimvale
