#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace brimvale {

// A move-only token that keeps one subscription alive; destroying or resetting it unsubscribes.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset()
    {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }
    explicit operator bool() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

// The set of tokens an object owns; its subscriptions end with it.
using Subscriptions = std::vector<Subscription>;

// A synchronous multicast signal. Handlers run on the emitting thread in subscription order.
// A handler may subscribe or unsubscribe anyone during delivery: a handler removed meanwhile
// is not called, one added meanwhile is first called at the next emission.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(const Args&...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription connect(Handler handler) const
    {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        state_->slots.push_back(slot);
        std::weak_ptr<State> weakState = state_;
        return Subscription([weakState, raw = slot.get()] {
            auto state = weakState.lock();
            if (!state) return;
            for (auto it = state->slots.begin(); it != state->slots.end(); ++it) {
                if (it->get() == raw) {
                    (*it)->alive = false;
                    state->slots.erase(it);
                    return;
                }
            }
        });
    }

    void emit(const Args&... args) const
    {
        if (state_->slots.empty()) return;
        // Deliver over a snapshot so that handlers may change the list safely.
        auto snapshot = state_->slots;
        for (const auto& slot : snapshot) {
            if (slot->alive) slot->handler(args...);
        }
    }

    bool hasSubscribers() const { return !state_->slots.empty(); }

private:
    struct Slot {
        Handler handler;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The will-change signal of an observable object, sent before any of its published properties changes.
using WillChangeSignal = Signal<>;

} // namespace brimvale
