#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brimvale {

// A byte string kept in the defaults store (the notes document, for example).
struct DefaultsData {
    std::string bytes;
    friend bool operator==(const DefaultsData&, const DefaultsData&) = default;
};

// One value in the defaults store: a Boolean, an integer, a non-integral number, a text, a list
// of values or a byte string. The kinds stay apart: a Boolean is never an integer, 20 is not 20.0.
struct DefaultsValue {
    using List = std::vector<DefaultsValue>;
    std::variant<bool, std::int64_t, double, std::string, List, DefaultsData> value;

    DefaultsValue(bool v) : value(v) {}
    DefaultsValue(std::int64_t v) : value(v) {}
    DefaultsValue(int v) : value(std::int64_t{v}) {}
    DefaultsValue(double v) : value(v) {}
    DefaultsValue(std::string v) : value(std::move(v)) {}
    DefaultsValue(const char* v) : value(std::string(v)) {}
    DefaultsValue(List v) : value(std::move(v)) {}
    DefaultsValue(DefaultsData v) : value(std::move(v)) {}

    template <class T>
    const T* as() const { return std::get_if<T>(&value); }

    friend bool operator==(const DefaultsValue&, const DefaultsValue&) = default;
};

// The per-user key-value store that settings and notes live in.
// Called on the main thread only. A value assigned reads back from the moment setValue returns; a
// persistent store may reach its disk a moment later, but a clean exit never loses it.
class DefaultsStore {
public:
    virtual ~DefaultsStore() = default;

    // The value stored under `key`, or nothing when the key is absent or holds a kind this
    // store cannot represent.
    virtual std::optional<DefaultsValue> value(std::string_view key) const = 0;
    // True when `key` holds anything, also a value that `value` cannot give (a hand-edited entry).
    virtual bool hasValue(std::string_view key) const = 0;
    // Stores under `to` what `from` holds, exactly as it is stored, so that a value this store
    // cannot represent can still be kept under another key. Nothing happens when `from` is absent.
    virtual void copyValue(std::string_view from, std::string_view to) = 0;
    // Stores `value` under `key`, replacing what was there.
    virtual void setValue(std::string_view key, DefaultsValue value) = 0;
    virtual void removeValue(std::string_view key) = 0;
};

// A defaults store in memory: for tests, and where no persistent store is wanted.
class InMemoryDefaultsStore final : public DefaultsStore {
public:
    std::optional<DefaultsValue> value(std::string_view key) const override;
    bool hasValue(std::string_view key) const override;
    void copyValue(std::string_view from, std::string_view to) override;
    void setValue(std::string_view key, DefaultsValue value) override;
    void removeValue(std::string_view key) override;

    const std::map<std::string, DefaultsValue, std::less<>>& values() const { return values_; }
    // How many times setValue ran.
    std::size_t writeCount() const { return writeCount_; }

private:
    std::map<std::string, DefaultsValue, std::less<>> values_;
    std::size_t writeCount_ = 0;
};

// Readings by the store's exact conversion rules. Each gives nothing when the stored value is
// missing or does not convert exactly.

// From a Boolean, or from the numbers 0 and 1.
std::optional<bool> exactBool(const std::optional<DefaultsValue>& stored);
// From any number a double represents exactly.
std::optional<double> exactDouble(const std::optional<DefaultsValue>& stored);
// From a number with no fractional part that fits.
std::optional<std::int64_t> exactInteger(const std::optional<DefaultsValue>& stored);
// A text as it stands, a number as its decimal text.
std::optional<std::string> textValue(const std::optional<DefaultsValue>& stored);
// An integer as the store reads one loosely: 0 when missing, a number towards zero, a text that
// holds an integer as that integer, anything else 0.
std::int64_t looseInteger(const std::optional<DefaultsValue>& stored);

} // namespace brimvale
