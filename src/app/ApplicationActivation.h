#pragma once

namespace brimvale {

// Port: whether the application shows itself as an ordinary program (a Dock or taskbar entry and
// a menu bar of its own) or runs as an accessory beside the user's other programs.
//
// Called on the main thread only. The platform owns the implementation and keeps it alive longer
// than the application delegate. A change takes effect at once; setting the current policy again
// does no harm.
class ApplicationActivation {
public:
    enum class Policy { regular, accessory };

    virtual ~ApplicationActivation() = default;
    virtual void setActivationPolicy(Policy policy) = 0;
};

// Where the platform has no such distinction: changes nothing.
class NullApplicationActivation final : public ApplicationActivation {
public:
    void setActivationPolicy(Policy) override {}
};

} // namespace brimvale
