#include "app/LoginItemService.h"

#include <utility>

namespace brimvale {

LoginItemService::LoginItemService(std::shared_ptr<LoginItem> loginItem, DefaultsStore& defaults, SystemLog& log)
    : loginItem_(loginItem ? std::move(loginItem) : std::make_shared<NullLoginItem>())
    , defaults_(defaults)
    , log_(log)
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
    const auto error = enabled ? loginItem_->registerItem() : loginItem_->unregisterItem();
    if (error) log_.write("Login item update failed: " + *error);
}

} // namespace brimvale
