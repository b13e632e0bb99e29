/*
 * Keeps defaults values in an ordered map and converts stored values to the type a reader asks
 * for. The conversion functions take the optional that value() returns and test its kinds one by
 * one; a missing value or an unsuitable kind gives nothing, except in looseInteger, which gives 0.
 * Before a double is cast to int64 its range is checked, because an out-of-range cast is undefined
 * behaviour.
 */
#include "model/DefaultsStore.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace brimvale {

std::optional<DefaultsValue> InMemoryDefaultsStore::value(std::string_view key) const
{
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool InMemoryDefaultsStore::hasValue(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

void InMemoryDefaultsStore::copyValue(std::string_view from, std::string_view to)
{
    // Works on a copy, so copying a key onto itself leaves its value unchanged; the write goes
    // through setValue and is counted there.
    if (auto stored = value(from)) setValue(to, std::move(*stored));
}

void InMemoryDefaultsStore::setValue(std::string_view key, DefaultsValue value)
{
    ++writeCount_;
    values_.insert_or_assign(std::string(key), std::move(value));
}

void InMemoryDefaultsStore::removeValue(std::string_view key)
{
    ++writeCount_;
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

namespace {

// 2^63 as a double: the first double above every int64.
constexpr double int64Limit = 9223372036854775808.0;

bool doubleFitsInt64(double v)
{
    // The upper bound is exclusive because 2^63 itself does not fit, while -2^63 does. NaN fails
    // the comparison.
    return v >= -int64Limit && v < int64Limit;
}

} // namespace

std::optional<bool> exactBool(const std::optional<DefaultsValue>& stored)
{
    if (!stored) return std::nullopt;
    if (const bool* b = stored->as<bool>()) return *b;
    if (const auto* i = stored->as<std::int64_t>(); i && (*i == 0 || *i == 1)) return *i == 1;
    if (const double* d = stored->as<double>(); d && (*d == 0.0 || *d == 1.0)) return *d == 1.0;
    return std::nullopt;
}

std::optional<double> exactDouble(const std::optional<DefaultsValue>& stored)
{
    if (!stored) return std::nullopt;
    if (const double* d = stored->as<double>()) return *d;
    if (const auto* i = stored->as<std::int64_t>()) {
        // INT64_MAX becomes 2^63 here, which the range check rejects before the cast back; 2^53 +
        // 1 becomes 2^53 and fails the comparison.
        const auto d = static_cast<double>(*i);
        // Integers beyond 2^53 may not survive the trip; -2^63 rounds to exactly itself.
        if (doubleFitsInt64(d) && static_cast<std::int64_t>(d) == *i) return d;
    }
    return std::nullopt;
}

std::optional<std::int64_t> exactInteger(const std::optional<DefaultsValue>& stored)
{
    if (!stored) return std::nullopt;
    if (const auto* i = stored->as<std::int64_t>()) return *i;
    if (const double* d = stored->as<double>(); d && std::isfinite(*d) && std::trunc(*d) == *d && doubleFitsInt64(*d)) {
        return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<std::string> textValue(const std::optional<DefaultsValue>& stored)
{
    if (!stored) return std::nullopt;
    if (const auto* s = stored->as<std::string>()) return *s;
    if (const auto* i = stored->as<std::int64_t>()) return std::to_string(*i);
    if (const double* d = stored->as<double>()) {
        // The shortest text that reads back as the same double has at most 24 characters, so it
        // fits. 20.0 gives "20".
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, *d);
        return std::string(buffer, result.ptr);
    }
    return std::nullopt;
}

std::int64_t looseInteger(const std::optional<DefaultsValue>& stored)
{
    if (!stored) return 0;
    if (const auto* i = stored->as<std::int64_t>()) return *i;
    if (const bool* b = stored->as<bool>()) return *b ? 1 : 0;
    if (const double* d = stored->as<double>()) {
        return std::isfinite(*d) && doubleFitsInt64(*d) ? static_cast<std::int64_t>(*d) : 0;
    }
    if (const auto* s = stored->as<std::string>()) {
        std::int64_t parsed = 0;
        const char* end = s->data() + s->size();
        const auto result = std::from_chars(s->data(), end, parsed);
        // The whole text must be consumed: "42" gives 42, while "42px", " 42" and an overflowing
        // number give 0.
        return result.ec == std::errc{} && result.ptr == end ? parsed : 0;
    }
    return 0;
}

} // namespace brimvale
