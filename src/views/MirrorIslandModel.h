#pragma once

#include "services/CameraService.h"
#include "views/FeatureViews.h"
#include "views/ViewStyle.h"

#include <optional>
#include <string_view>

namespace brimvale {

// What the mirror's frame shows in place of the picture: a symbol, a title and perhaps a line of
// advice under it.
struct MirrorMessage {
    std::string_view icon;
    std::string_view title;
    std::optional<std::string_view> subtitle;

    friend bool operator==(const MirrorMessage&, const MirrorMessage&) = default;
};

// The drawing rules of the mirror tab: a header with the title (in the shared header style) and,
// while the picture is live, a Stop pill, above a rounded frame that holds the picture or a message.
struct MirrorIslandLayout {
    using Status = CameraService::Status;

    static constexpr double spacing = 8;
    static constexpr std::string_view title = "Mirror";
    static constexpr std::string_view stopIconName = "stop.fill";
    static constexpr std::string_view stopLabel = "Stop";

    static constexpr double frameCornerRadius = 16;
    static constexpr Color frameFill = standardColors::white.withOpacity(0.06);

    // The frame's outline: dashed while a click would start the camera, thin and solid otherwise.
    struct Border {
        Color color;
        double lineWidth = 0;
        bool dashed = false;

        friend bool operator==(const Border&, const Border&) = default;
    };
    static constexpr double dashLength = 6;
    static constexpr double dashGap = 4;
    static constexpr double miterLimit = 10;
    static constexpr Border border(Status status)
    {
        return status == Status::stopped ? Border{standardColors::white.withOpacity(0.22), 1.2, true}
                                         : Border{standardColors::white.withOpacity(0.10), 0.8, false};
    }

    static constexpr double messageSpacing = 8;
    static constexpr double messagePadding = 12;
    static constexpr FontStyle messageIconFont{26, FontWeight::semibold};
    static constexpr FontStyle messageTitleFont{12, FontWeight::semibold};
    static constexpr Color messageColor = secondaryLabelColor;
    static constexpr FontStyle subtitleFont{10, FontWeight::medium};
    static constexpr Color subtitleColor = standardColors::white.withOpacity(0.45);
    static constexpr double subtitleHorizontalPadding = 20;

    // The message for `status`; none while the picture is live.
    static std::optional<MirrorMessage> message(Status status, bool isAuthorized);
    static constexpr bool showsStop(Status status) { return status == Status::running; }
    // Only a stopped camera starts on a click; starting, live, refused or missing ones ignore it.
    static constexpr bool startsOnClick(Status status) { return status == Status::stopped; }
};

// The mirror tab's behaviour: a click on the frame starts a stopped camera, Stop stops it, and the
// camera stops whenever the tab leaves the screen (another tab, or the island closes), so it never
// runs unseen and the tab comes back stopped.
//
// Main thread only. The camera service must outlive it.
class MirrorIslandModel {
public:
    explicit MirrorIslandModel(CameraService& camera)
        : camera_(camera)
    {
    }

    void setOnScreen(bool onScreen);
    bool isOnScreen() const { return onScreen_; }

    void clickFrame();
    void pressStop() { camera_.stop(); }

private:
    CameraService& camera_;
    bool onScreen_ = false;
};

} // namespace brimvale
