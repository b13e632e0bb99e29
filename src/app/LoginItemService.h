#pragma once

#include "app/LoginItem.h"
#include "model/DefaultsStore.h"
#include "support/Queue.h"
#include "support/SystemLog.h"

#include <memory>

namespace brimvale {

// Turns launching at login on and off, and remembers the last state asked for under
// "launchAtLoginFallback" in the defaults store. That record, not the system's registration, is
// what it reports: a registration the system refused still reads as asked for, and the refusal
// goes to the log as one line.
//
// The registration (a file written and flushed to disk, on Linux) runs on a serial queue of its
// own, in the order asked, so that a slow disk never holds up the main thread.
//
// Main thread only. The defaults store, the log and the queue must outlive the service; the queue
// runs what is posted to it even after the service has gone.
class LoginItemService {
public:
    static constexpr const char* fallbackKey = "launchAtLoginFallback";

    LoginItemService(std::shared_ptr<LoginItem> loginItem, DefaultsStore& defaults, SystemLog& log,
                     Executor& registrationQueue);
    LoginItemService(const LoginItemService&) = delete;
    LoginItemService& operator=(const LoginItemService&) = delete;

    // The Boolean recorded under fallbackKey; false when nothing (or something else) is stored.
    bool isEnabled() const;
    // Records `enabled`, then registers or unregisters on the registration queue. A failure is
    // logged there and reaches no caller.
    void setEnabled(bool enabled);

private:
    std::shared_ptr<LoginItem> loginItem_;
    DefaultsStore& defaults_;
    SystemLog& log_;
    Executor& registrationQueue_;
};

} // namespace brimvale
