#pragma once

#include "app/LoginItem.h"
#include "model/DefaultsStore.h"
#include "support/SystemLog.h"

#include <memory>

namespace brimvale {

// Turns launching at login on and off, and remembers the last state asked for under
// "launchAtLoginFallback" in the defaults store. That record, not the system's registration, is
// what it reports: a registration the system refused still reads as asked for, and the refusal
// goes to the log as one line.
//
// Main thread only. The defaults store and the log must outlive the service.
class LoginItemService {
public:
    static constexpr const char* fallbackKey = "launchAtLoginFallback";

    LoginItemService(std::shared_ptr<LoginItem> loginItem, DefaultsStore& defaults, SystemLog& log);
    LoginItemService(const LoginItemService&) = delete;
    LoginItemService& operator=(const LoginItemService&) = delete;

    // The Boolean recorded under fallbackKey; false when nothing (or something else) is stored.
    bool isEnabled() const;
    // Records `enabled`, then registers or unregisters. A failure is logged and reaches no caller.
    void setEnabled(bool enabled);

private:
    std::shared_ptr<LoginItem> loginItem_;
    DefaultsStore& defaults_;
    SystemLog& log_;
};

} // namespace brimvale
