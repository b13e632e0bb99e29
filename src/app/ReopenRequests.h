#pragma once

#include "support/Signal.h"

#include <functional>

namespace brimvale {

// Port: tells when the user opens the already running application again (a second launch from the
// desktop or a launcher). On Linux a second launch hands the request to the running instance and
// exits instead of starting a second island.
//
// `install` starts calling `onReopen` on the main thread, once per request, until the returned
// token is reset or destroyed; after that it is never called again. The platform owns the
// implementation and keeps it alive longer than every token it has handed out.
class ReopenRequests {
public:
    virtual ~ReopenRequests() = default;
    [[nodiscard]] virtual Subscription install(std::function<void()> onReopen) = 0;
};

// Where the application cannot be opened a second time: never calls.
class NullReopenRequests final : public ReopenRequests {
public:
    Subscription install(std::function<void()>) override { return {}; }
};

} // namespace brimvale
