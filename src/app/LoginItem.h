#pragma once

#include <optional>
#include <string>

namespace brimvale {

// Port: the system's registration of this application as a program started at login (on Linux
// an XDG autostart entry).
//
// Called by the login item service, which shares it (std::shared_ptr), on its registration queue:
// one call at a time, in order, on a thread that is not the main one. Each call answers nothing on success and the
// error's description on failure, leaving the registration as it was. Destroying it leaves the registration as it is.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    [[nodiscard]] virtual std::optional<std::string> registerItem() = 0;
    [[nodiscard]] virtual std::optional<std::string> unregisterItem() = 0;
};

// Where the platform cannot start programs at login: every request fails with a reason, so the
// failure shows in the log rather than passing for success.
class NullLoginItem final : public LoginItem {
public:
    std::optional<std::string> registerItem() override { return unsupported(); }
    std::optional<std::string> unregisterItem() override { return unsupported(); }

private:
    static std::string unsupported() { return "starting programs at login is not supported here"; }
};

} // namespace brimvale
