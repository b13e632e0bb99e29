/*
 * Loads a JSON settings file into memory at construction, answers reads from there and writes
 * changes back as a whole new file. TopLevelObjectReader cuts the text into members, readDocument
 * turns them into entries_, and a failure on the way sends the file to keepAside. A change edits
 * entries_ and calls save, which leaves a full snapshot with the shared Writer; writePending takes
 * it later on the write queue, or at once through flush. pendingMutex guards the waiting snapshot
 * and its flag, diskMutex a whole write. An entry that came from the file keeps its raw text, so
 * it is written back unchanged until it is assigned or removed.
 */
#include "platform/linux/JsonFileDefaultsStore.h"

#include "platform/linux/PosixFiles.h"
#include "support/Base64.h"
#include "support/Time.h"

#include <fcntl.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <limits>

namespace brimvale {

namespace {

using nlohmann::json;

constexpr const char* dataKey = "$data";

std::string dump(const json& value)
{
    // With the replace handler, invalid UTF-8 becomes U+FFFD; the default handler would throw in
    // the middle of a write.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Gives nullopt for null and for objects other than the byte string form. The recursion is bounded
// because skipValue has already refused deep nesting.
std::optional<DefaultsValue> fromJson(const json& value)
{
    switch (value.type()) {
    case json::value_t::boolean: return DefaultsValue(value.get<bool>());
    case json::value_t::number_integer: return DefaultsValue(value.get<std::int64_t>());
    // The parser reports non-negative integers as unsigned, so a plain 5 arrives here.
    // 9223372036854775807 still fits an int64; 9223372036854775808 becomes a double and may lose
    // its low digits.
    case json::value_t::number_unsigned: {
        const auto n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return DefaultsValue(static_cast<std::int64_t>(n));
        }
        return DefaultsValue(static_cast<double>(n));
    }
    case json::value_t::number_float: return DefaultsValue(value.get<double>());
    case json::value_t::string: return DefaultsValue(value.get<std::string>());
    case json::value_t::array: {
        DefaultsValue::List list;
        list.reserve(value.size());
        for (const json& element : value) {
            auto converted = fromJson(element);
            // One unreadable element makes the whole list absent: [1,null] gives nullopt, not a
            // shorter list.
            if (!converted) return std::nullopt;
            list.push_back(std::move(*converted));
        }
        return DefaultsValue(std::move(list));
    }
    case json::value_t::object: {
        const auto it = value.find(dataKey);
        // The marker must be the sole member, so {"$data":"QQ==","x":1} is taken for an unknown
        // object and reads as absent.
        if (value.size() != 1 || it == value.end() || !it->is_string()) return std::nullopt;
        auto bytes = base64Decode(it->get_ref<const std::string&>());
        if (!bytes) return std::nullopt;
        return DefaultsValue(DefaultsData{std::move(*bytes)});
    }
    default: return std::nullopt;
    }
}

// Appends the JSON text of `value`. Byte strings are written directly, since they are the large ones.
void appendJson(std::string& out, const DefaultsValue& value)
{
    // Must produce exactly the spelling of dataPrefix, without spaces, or the next load would miss
    // its fast path. Base64 has no characters that need escaping.
    if (const auto* data = value.as<DefaultsData>()) {
        out += "{\"$data\":\"";
        out += base64Encode(data->bytes);
        out += "\"}";
        return;
    }
    if (const auto* list = value.as<DefaultsValue::List>()) {
        out += '[';
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i > 0) out += ',';
            appendJson(out, (*list)[i]);
        }
        out += ']';
        return;
    }
    // A double that is not finite has no JSON form; it is written as null and reads back as absent.
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Both kinds returned above; the empty branch is here because visit compiles the
            // lambda for them too.
            if constexpr (std::is_same_v<T, DefaultsValue::List> || std::is_same_v<T, DefaultsData>) {
            } else {
                out += dump(json(v));
            }
        },
        value.value);
}

// The compact form of a byte string as this store writes it; read without a full JSON parse.
constexpr std::string_view dataPrefix = R"({"$data":")";

// Cuts the base64 out by position alone. For {"$data":"QUI="} the size is 16 and the prefix 10, so
// 16 - 10 - 2 leaves the 4 characters QUI=.
std::optional<DefaultsValue> decodeData(std::string_view json)
{
    // json is dataPrefix + base64 + "\"}"
    auto bytes = base64Decode(json.substr(dataPrefix.size(), json.size() - dataPrefix.size() - 2));
    if (!bytes) return std::nullopt;
    return DefaultsValue(DefaultsData{std::move(*bytes)});
}

// Splits the top-level JSON object into keys and the raw text of their values without building
// the values, so that a large byte string costs one search for its closing quote. Each value other
// than such a byte string is then checked by the JSON parser, so a malformed file is still caught.
class TopLevelObjectReader {
public:
    explicit TopLevelObjectReader(std::string_view text)
        : text_(text)
    {
    }

    // Whether read() stopped at a value nested deeper than the store reads.
    bool tooDeep() const { return tooDeep_; }

    // Calls `onEntry(keyJson, valueJson)` for each member; false when the text is not one object.
    template <class OnEntry> bool read(OnEntry onEntry)
    {
        skipSpace();
        if (!consume('{')) return false;
        skipSpace();
        if (consume('}')) return atEnd();
        for (;;) {
            skipSpace();
            const std::size_t keyBegin = pos_;
            // The key keeps its quotes, so that the JSON parser can later resolve its escapes.
            // After a trailing comma, as in {"a":1,}, the brace found here ends the read with
            // false.
            if (peek() != '"' || !skipString()) return false;
            const std::string_view key = text_.substr(keyBegin, pos_ - keyBegin);
            skipSpace();
            if (!consume(':')) return false;
            skipSpace();
            const std::size_t valueBegin = pos_;
            if (!skipValue()) return false;
            // A false from the callback stops the read, and the caller sees it as a failure of the
            // whole text.
            if (!onEntry(key, text_.substr(valueBegin, pos_ - valueBegin))) return false;
            skipSpace();
            if (consume(',')) continue;
            if (consume('}')) return atEnd();
            return false;
        }
    }

private:
    // Gives a null character past the end, so consume and read need no bounds check of their own.
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool consume(char c)
    {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    bool atEnd()
    {
        skipSpace();
        return pos_ == text_.size();
    }
    void skipSpace()
    {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ++pos_;
        }
    }
    bool skipString()
    {
        ++pos_; // opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            // Skips the escaped character, so \" does not close the string. A text ending in a
            // backslash leaves pos_ one past the end; the false returned below stops the read
            // before pos_ is used for a substr.
            if (c == '\\') ++pos_;
        }
        return false;
    }
    // Finds where a value ends without judging whether it is valid. A mismatched pair such as [1}
    // passes here and is refused by the parser in readDocument.
    bool skipValue()
    {
        if (text_.substr(pos_).starts_with(dataPrefix)) {
            const std::size_t close = text_.find('"', pos_ + dataPrefix.size());
            if (close != std::string_view::npos && close + 1 < text_.size() && text_[close + 1] == '}') {
                pos_ = close + 2;
                return true;
            }
        }
        int depth = 0;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                if (!skipString()) return false;
            } else if (c == '{' || c == '[') {
                // Deeper values are refused here, before anything recursive reads them.
                if (++depth > JsonFileDefaultsStore::maxNesting) {
                    tooDeep_ = true;
                    return false;
                }
                ++pos_;
            } else if (c == '}' || c == ']') {
                // At depth 0 this bracket belongs to the enclosing object: in {"a":1} the value
                // ends before the brace, which read then consumes.
                if (depth == 0) return true;
                --depth;
                ++pos_;
            } else if (depth == 0 && (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
                return true;
            } else {
                ++pos_;
            }
            // c is the character just handled, so a string or a bracket pair that closes at depth
            // 0 ends the value at once.
            if (depth == 0 && (c == '"' || c == '}' || c == ']')) return true;
        }
        return depth == 0;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool tooDeep_ = false;
};

// True when `text` is well-formed JSON that the parser refused only for numbers beyond the range
// of a double (1e400): such an entry is unreadable to us, but it is no sign of a damaged file.
bool isValidApartFromHugeNumbers(std::string_view text)
{
    // A copy in which out-of-range numbers become 0, to be judged by the parser again: [1e400,2]
    // turns into [0,2] and is accepted, while [1e400,} stays malformed.
    std::string tamed;
    tamed.reserve(text.size());
    bool foundHugeNumber = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            // Copied through to the closing quote; a number inside a string is text.
            const std::size_t begin = i++;
            while (i < text.size() && text[i] != '"')
                i += text[i] == '\\' ? 2 : 1;
            // An unterminated string, or one ending in a backslash, can carry i past the end; the
            // clamp keeps the next substr in range.
            i = std::min(i + 1, text.size());
            tamed.append(text.substr(begin, i - begin));
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            const std::size_t begin = i;
            while (i < text.size() && std::string_view("0123456789+-.eE").find(text[i]) != std::string_view::npos)
                ++i;
            const std::string_view number = text.substr(begin, i - begin);
            double parsed = 0;
            const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
            // The whole run must be one number. In 1e400-5 the conversion stops before the minus,
            // so the run is copied as it is and the parser refuses it.
            if (result.ec == std::errc::result_out_of_range && result.ptr == number.data() + number.size()) {
                tamed += '0';
                foundHugeNumber = true;
            } else {
                tamed.append(number);
            }
        } else {
            tamed += c;
            ++i;
        }
    }
    return foundHugeNumber && json::accept(tamed);
}

} // namespace

// The writer copies the member file_, since the parameter has been moved from by then; this relies
// on file_ being declared before writer_.
JsonFileDefaultsStore::JsonFileDefaultsStore(std::filesystem::path file, SystemLog& log, Executor& writeQueue)
    : file_(std::move(file))
    , log_(log)
    , writeQueue_(writeQueue)
    , writer_(std::make_shared<Writer>(file_, log_))
{
    load();
}

JsonFileDefaultsStore::~JsonFileDefaultsStore()
{
    flush();
}

std::filesystem::path JsonFileDefaultsStore::standardLocation()
{
    return configHome() / "brimvale" / "defaults.json";
}

void JsonFileDefaultsStore::load()
{
    ReadFailure failure;
    const auto content = readFile(file_, maxFileBytes, &failure);
    if (!content) {
        // A missing file is an ordinary first start: there is nothing to move aside or to log.
        if (failure.error != ENOENT) keepAside(failure.text);
        return;
    }
    if (const auto problem = readDocument(*content)) {
        // readDocument inserts as it reads, so a fault halfway leaves the earlier members behind;
        // they are dropped to start from defaults.
        entries_.clear();
        keepAside(*problem);
    }
}

// Fills entries_ and returns nullopt on success, otherwise the reason for the log.
std::optional<std::string> JsonFileDefaultsStore::readDocument(std::string_view text)
{
    TopLevelObjectReader reader(text);
    const bool read = reader.read([this](std::string_view keyJson, std::string_view valueJson) {
        const json key = json::parse(keyJson, nullptr, false);
        if (!key.is_string()) return false;
        Entry entry{std::make_shared<const JsonText>(std::string(valueJson)), std::nullopt, false};
        // A plain byte string is left undecoded for value(). One with a backslash goes through the
        // parser, since JSON may spell the base64 character / as \/.
        if (!valueJson.starts_with(dataPrefix) || valueJson.find('\\') != std::string_view::npos) {
            const json value = json::parse(valueJson, nullptr, false);
            if (value.is_discarded()) {
                // Such a key reads as absent and is written back as it stands.
                if (!isValidApartFromHugeNumbers(valueJson)) return false;
            } else {
                entry.value = fromJson(value);
            }
            // Decoded with no value means known to be unreadable, so value() does not try again.
            entry.decoded = true;
        }
        // When a key occurs twice in the file, the later member wins.
        entries_.insert_or_assign(key.get<std::string>(), std::move(entry));
        return true;
    });
    if (read) return std::nullopt;
    if (reader.tooDeep()) return "nested deeper than " + std::to_string(maxNesting) + " levels";
    return "not a JSON object";
}

void JsonFileDefaultsStore::keepAside(const std::string& reason)
{
    const std::string stem = file_.string() + ".unreadable-" + compactUtcStamp(SystemClock::shared().now());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // Tries the bare stamped name first, then the suffixes -1 to -999, moving on only while
        // the name is taken.
        const std::string target = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        // RENAME_NOREPLACE: an earlier kept file with the same name must never be replaced.
        if (::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            log_.write("Defaults file " + file_.string() + " unreadable (" + reason + "), kept as " + target +
                       "; using default settings");
            return;
        }
        if (errno != EEXIST) break;
    }
    // From here on save() returns early, so changes live in memory for the rest of the run.
    mustNotWrite_ = true;
    log_.write("Defaults file " + file_.string() + " unreadable (" + reason + ") and could not be moved aside (" +
               errorText(errno) + "); using default settings and leaving the file untouched");
}

std::optional<DefaultsValue> JsonFileDefaultsStore::value(std::string_view key) const
{
    const auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    const Entry& entry = it->second;
    if (!entry.decoded) {
        // Fills the mutable cache from a const method, without a lock. A failed decode is
        // remembered as well.
        entry.value = decodeData(entry.json->text());
        entry.decoded = true;
    }
    return entry.value;
}

bool JsonFileDefaultsStore::hasValue(std::string_view key) const
{
    // Also true for a key whose value reads as absent, such as a JSON null, so it can differ from
    // value() having a result.
    return entries_.find(key) != entries_.end();
}

void JsonFileDefaultsStore::copyValue(std::string_view from, std::string_view to)
{
    const auto it = entries_.find(from);
    if (it == entries_.end()) return;
    // Copies the entry as it stands, decoded or not. Both keys then share one JSON text, so even a
    // value this store cannot read is copied faithfully.
    Entry copy = it->second;
    entries_.insert_or_assign(std::string(to), std::move(copy));
    save();
}

void JsonFileDefaultsStore::setValue(std::string_view key, DefaultsValue value)
{
    // The text object takes a copy before the value itself is moved into the entry, where reads
    // find it without decoding.
    auto json = std::make_shared<const JsonText>(value);
    auto [it, inserted] = entries_.try_emplace(std::string(key));
    it->second = Entry{std::move(json), std::move(value), true};
    save();
}

void JsonFileDefaultsStore::removeValue(std::string_view key)
{
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    save();
}

void JsonFileDefaultsStore::save()
{
    if (mustNotWrite_) return;
    Snapshot snapshot;
    snapshot.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        snapshot.emplace_back(key, entry.json);
    bool mustSchedule = false;
    {
        const std::lock_guard lock(writer_->pendingMutex);
        // Replacing a waiting snapshot loses nothing, because each one holds all entries. Three
        // assignments within the delay schedule one task, and it writes the third snapshot.
        writer_->pending = std::move(snapshot);
        mustSchedule = !std::exchange(writer_->writeScheduled, true);
    }
    // The assignments that follow within the delay ride along with this write.
    if (mustSchedule) writeTask_ = writeQueue_.postAfter(writeDelay, [writer = writer_] { writer->writePending(); });
}

void JsonFileDefaultsStore::flush()
{
    // Waits for a write already under way. A task still queued afterwards finds nothing pending
    // and returns, unless a newer change has come in.
    writer_->writePending();
}

const std::string& JsonFileDefaultsStore::JsonText::text() const
{
    std::call_once(encoded_, [this] {
        // Text that came from the file has no value to encode.
        if (!value_) return;
        appendJson(text_, *value_);
        value_.reset();
    });
    return text_;
}

void JsonFileDefaultsStore::Writer::writePending()
{
    // Taken before pendingMutex, which is held only for the handover, so save() does not wait for
    // the disk.
    const std::lock_guard disk(diskMutex);
    Snapshot snapshot;
    {
        const std::lock_guard lock(pendingMutex);
        if (!pending) return;
        snapshot = std::move(*pending);
        pending.reset();
        // Cleared together with taking the snapshot: a change made during the disk write then
        // schedules a task of its own.
        writeScheduled = false;
    }

    // An estimate for the reserve only. The 8 covers two quotes, a colon and a comma with some
    // room for escapes; a longer key just makes the string grow. The first text() call for an
    // assigned value encodes it here, outside pendingMutex.
    std::size_t size = 2;
    for (const auto& [key, json] : snapshot)
        size += key.size() + json->text().size() + 8;
    std::string content;
    content.reserve(size);
    content += '{';
    bool first = true;
    for (const auto& [key, json] : snapshot) {
        if (!first) content += ',';
        first = false;
        content += dump(nlohmann::json(key));
        content += ':';
        content += json->text();
    }
    content += "}\n";

    // A failed snapshot is not put back; the next change brings a complete one.
    if (const auto error = replaceFile(file, content, 0600)) {
        if (!writeFailureLogged) log.write("Defaults write failed: " + *error);
        writeFailureLogged = true;
        return;
    }
    // A success arms the log again, so a later failure is reported anew.
    writeFailureLogged = false;
}

} // namespace brimvale
