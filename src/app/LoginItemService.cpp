/*
 * Writes the wanted state to the defaults store on the calling thread and leaves the system call
 * to a queued task; reading the state looks at the store alone.
 */
#include "app/LoginItemService.h"

#include <utility>

namespace brimvale {

LoginItemService::LoginItemService(std::shared_ptr<LoginItem> loginItem, DefaultsStore& defaults, SystemLog& log,
                                   Executor& registrationQueue)
    : loginItem_(loginItem ? std::move(loginItem) : std::make_shared<NullLoginItem>())
    , defaults_(defaults)
    , log_(log)
    , registrationQueue_(registrationQueue)
{
}

bool LoginItemService::isEnabled() const
{
    const auto stored = defaults_.value(fallbackKey);
    const bool* value = stored ? stored->as<bool>() : nullptr;
    return value && *value;
}

void LoginItemService::setEnabled(bool enabled)
{
    defaults_.setValue(fallbackKey, enabled);
    // The task captures no `this`: it shares the login item and refers to the log directly, so it
    // can still run after the service is destroyed.
    registrationQueue_.post([loginItem = loginItem_, &log = log_, enabled] {
        const auto error = enabled ? loginItem->registerItem() : loginItem->unregisterItem();
        if (error) log.write("Login item update failed: " + *error);
    });
}

} // namespace brimvale
