#pragma once

#include "support/Signal.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace brimvale {

// A stored property with a change stream.
//
// Assigning sends the owner's will-change signal, delivers the new value to every subscriber
// synchronously, and only then stores it: a subscriber that reads the property during delivery
// still sees the old value. A new subscriber receives the current value at once. An optional
// did-set hook runs after the value is stored (the settings store writes through with it).
template <class T>
class Published {
public:
    using Handler = std::function<void(const T&)>;

    explicit Published(T initial, const WillChangeSignal* ownerWillChange = nullptr,
                       std::function<void(const T&)> didSet = nullptr)
        : value_(std::move(initial)), ownerWillChange_(ownerWillChange), didSet_(std::move(didSet))
    {
    }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    const T& get() const { return value_; }

    void set(T newValue)
    {
        if (ownerWillChange_) ownerWillChange_->emit();
        stream_.emit(newValue);
        value_ = std::move(newValue);
        if (didSet_) didSet_(value_);
    }

    [[nodiscard]] Subscription subscribe(Handler handler) const
    {
        auto current = value_;
        auto subscription = stream_.connect(handler);
        handler(current);
        return subscription;
    }

    // Feeds every value of `source`, the current one first, into this property for as long as
    // this property lives.
    void assignFrom(const Published<T>& source)
    {
        feed_ = source.subscribe([this](const T& value) { set(value); });
    }

private:
    T value_;
    const WillChangeSignal* ownerWillChange_;
    std::function<void(const T&)> didSet_;
    Signal<T> stream_;
    Subscription feed_;
};

// Pipeline helpers, in the spirit of the stream operators the bindings use.

// Passes a value on only when it differs from the previous one passed on (the first always passes).
template <class T>
std::function<void(const T&)> removeDuplicates(std::function<void(const T&)> handler)
{
    auto last = std::make_shared<std::optional<T>>();
    return [last, handler = std::move(handler)](const T& value) {
        if (*last && **last == value) return;
        *last = value;
        handler(value);
    };
}

// Passes on only the values for which `keep` is true.
template <class T, class Predicate>
std::function<void(const T&)> filter(Predicate keep, std::function<void(const T&)> handler)
{
    return [keep = std::move(keep), handler = std::move(handler)](const T& value) {
        if (keep(value)) handler(value);
    };
}

} // namespace brimvale
