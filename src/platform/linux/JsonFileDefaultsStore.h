#pragma once

#include "model/DefaultsStore.h"
#include "support/Queue.h"
#include "support/SystemLog.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimvale {

// The defaults store of the Linux desktop: one JSON object file, by default
// $XDG_CONFIG_HOME/brimvale/defaults.json.
//
// Values keep their kind: JSON booleans, integers, non-integral numbers, strings and arrays; a
// byte string is {"$data": "<base64>"}. Entries of kinds this store does not know, and numbers
// beyond the range of a double, read as absent and are kept as they were written.
//
// Reads are answered from memory. An assignment is in memory when setValue returns and reaches the
// disk on `writeQueue` at most `writeDelay` later, together with every assignment made meanwhile,
// so that typing in a note costs one write per burst and never a wait on the main thread. Each
// write replaces the whole file atomically (temporary file, fsync, rename), so a crash leaves an
// older or the newest file, never a torn one. flush() and destruction write what is still pending.
//
// A file that cannot be read or is not a JSON object is moved aside under a new name (never
// overwritten, never deleted), logged once, and every key starts absent. So is anything at the
// path that is not a regular file (a FIFO, a device, a folder), a file larger than `maxFileBytes`
// and one nested deeper than `maxNesting`: none of them can hang, flood or crash the start.
// Main thread only, apart from the writes on `writeQueue`; one instance per file.
class JsonFileDefaultsStore final : public DefaultsStore {
public:
    // How long a write waits for the assignments that follow the first one. With the time of one
    // write it bounds what a kill can lose to about a tenth of a second.
    static constexpr Duration writeDelay = std::chrono::milliseconds(50);
    // Far above what the settings and a lifetime of notes take (about 1.4 bytes a typed character).
    static constexpr std::size_t maxFileBytes = 64u << 20;
    // Our values nest two deep at most; the parser recurses once per level.
    static constexpr int maxNesting = 64;

    // `writeQueue` is a serial queue of its own (the writes hold it for the disk's time); the
    // queue and `log` must outlive the store.
    JsonFileDefaultsStore(std::filesystem::path file, SystemLog& log, Executor& writeQueue);
    // Writes what is still pending, on the calling thread.
    ~JsonFileDefaultsStore() override;
    JsonFileDefaultsStore(const JsonFileDefaultsStore&) = delete;
    JsonFileDefaultsStore& operator=(const JsonFileDefaultsStore&) = delete;

    // $XDG_CONFIG_HOME/brimvale/defaults.json, with ~/.config when the variable is unset or relative.
    static std::filesystem::path standardLocation();

    std::optional<DefaultsValue> value(std::string_view key) const override;
    bool hasValue(std::string_view key) const override;
    void copyValue(std::string_view from, std::string_view to) override;
    void setValue(std::string_view key, DefaultsValue value) override;
    void removeValue(std::string_view key) override;

    // Writes every assignment made so far before it returns, on the calling thread: for the exit,
    // where the write queue is about to stop.
    void flush();

    const std::filesystem::path& file() const { return file_; }

private:
    // A value's JSON text. Text read from the file is kept as it stands; an assigned value is
    // encoded the first time its text is asked for, which is by the write on the disk queue, so an
    // assignment of a large value (the notes) costs the main thread a copy, not an encoding.
    class JsonText {
    public:
        explicit JsonText(std::string text)
            : text_(std::move(text))
        {
        }
        explicit JsonText(DefaultsValue value)
            : value_(std::move(value))
        {
        }
        // Any thread; encodes once, then lets the value go.
        const std::string& text() const;

    private:
        mutable std::once_flag encoded_;
        mutable std::string text_;
        mutable std::optional<DefaultsValue> value_;
    };
    // A key's JSON text, kept so that a write only encodes the value that changed, and its value.
    // Byte strings read from the file are decoded on first use: the notes document is large and
    // reading the settings at start-up should not pay for it. The text is shared with the
    // snapshots waiting to be written, never copied.
    struct Entry {
        std::shared_ptr<const JsonText> json;
        mutable std::optional<DefaultsValue> value;
        mutable bool decoded = false;
    };
    // Every key and its JSON text, as they were at one assignment.
    using Snapshot = std::vector<std::pair<std::string, std::shared_ptr<const JsonText>>>;
    // What the writes share with the main thread; owned jointly, so that a write still queued
    // never reaches a store that is gone.
    struct Writer {
        Writer(std::filesystem::path file, SystemLog& log) : file(std::move(file)), log(log) {}

        std::filesystem::path file;
        SystemLog& log;
        std::mutex pendingMutex;
        // The newest snapshot not yet taken for writing.
        std::optional<Snapshot> pending;
        bool writeScheduled = false;
        // Held for the whole of a write, so that the snapshots reach the disk in the order taken.
        std::mutex diskMutex;
        // Set after a failed write was logged, so a full disk logs once rather than on every keystroke.
        bool writeFailureLogged = false;

        void writePending();
    };

    void load();
    // Why the text cannot be read, if it cannot.
    std::optional<std::string> readDocument(std::string_view text);
    void keepAside(const std::string& reason);
    void save();

    std::filesystem::path file_;
    SystemLog& log_;
    Executor& writeQueue_;
    std::map<std::string, Entry, std::less<>> entries_;
    // Set when an unreadable file could not be moved aside: it must then never be replaced.
    bool mustNotWrite_ = false;
    std::shared_ptr<Writer> writer_;
    TaskHandle writeTask_;
};

} // namespace brimvale
