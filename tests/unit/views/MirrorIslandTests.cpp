/*
 * Checks the mirror tab: what its frame shows for each camera status, and how clicks, the stop
 * pill and visibility drive the camera. The layout checks are a plain table. The model checks use
 * a real CameraService over a camera double, with its queues on a ManualScheduler, so a request
 * takes effect only when the test runs the ready work. On the first start the double also holds
 * back the answer to the access prompt until the test gives it.
 */
#include "views/MirrorIslandModel.h"

#include "support/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimvale {
namespace {

using Status = CameraService::Status;
using Layout = MirrorIslandLayout;

TEST(MirrorIslandLayout, EachStatusShowsItsMessageStopPillAndBorder)
{
    struct Case {
        Status status;
        // Changes the result only for a stopped camera, where it drops the hint about the
        // permission prompt.
        bool isAuthorized;
        std::optional<MirrorMessage> message;
        bool stop;
        bool startsOnClick;
        bool dashed;
    };
    const Case cases[] = {
        {Status::stopped, false,
         MirrorMessage{"camera.fill", "Tap to enable camera", "Your desktop may ask for camera permission the first time."},
         false, true, true},
        {Status::stopped, true, MirrorMessage{"camera.fill", "Tap to enable camera", std::nullopt}, false, true, true},
        {Status::starting, true, MirrorMessage{"camera.fill", "Starting camera...", std::nullopt}, false, false, false},
        {Status::running, true, std::nullopt, true, false, false},
        {Status::denied, false,
         MirrorMessage{"video.slash", "Camera access needed",
                       "Allow Brimvale to use the camera in your desktop's privacy settings."},
         false, false, false},
        {Status::unavailable, true, MirrorMessage{"video.slash", "No camera available", std::nullopt}, false, false,
         false},
    };
    for (const Case& c : cases) {
        // Names the status by number in failures; the two stopped rows therefore give the same
        // trace.
        SCOPED_TRACE(static_cast<int>(c.status));
        EXPECT_EQ(Layout::message(c.status, c.isAuthorized), c.message);
        EXPECT_EQ(Layout::showsStop(c.status), c.stop);
        EXPECT_EQ(Layout::startsOnClick(c.status), c.startsOnClick);
        const Layout::Border border = Layout::border(c.status);
        // In each row the dashed border goes with startsOnClick, so a dashed frame is one that can
        // be clicked. It is also drawn thicker and brighter than the solid one.
        EXPECT_EQ(border.dashed, c.dashed);
        EXPECT_EQ(border.lineWidth, c.dashed ? 1.2 : 0.8);
        EXPECT_EQ(border.color, standardColors::white.withOpacity(c.dashed ? 0.22 : 0.10));
    }
}

// A camera that always connects and runs, so the model's calls show in the statuses. The first
// start waits for the user's answer to the access prompt, which the test gives.
class WorkingCapture final : public CameraCapture {
public:
    // Keeps a reference to the caller's variable, which must outlive this object.
    explicit WorkingCapture(std::function<void(bool)>& pendingAnswer)
        : pendingAnswer_(pendingAnswer)
    {
    }
    Authorization authorization() const override
    {
        return answered_ ? Authorization::authorized : Authorization::notDetermined;
    }
    void requestAccess(std::function<void(bool)> completion) override
    {
        // Stores the answer instead of giving it, so the test can act while the prompt is open.
        // The stored function uses this object and may be called only while it lives.
        pendingAnswer_ = [this, completion](bool granted) {
            // Set before the completion runs, so that authorization() already says authorized to
            // whatever the completion starts. Later starts then need no prompt.
            answered_ = true;
            completion(granted);
        };
    }
    bool connectDefaultCamera() override { return true; }
    bool isRunning() const override { return running_; }
    void startRunning() override { running_ = true; }
    void stopRunning() override { running_ = false; }
    bool canMirrorPreview() const override { return true; }
    void setPreviewMirrored(bool) override {}
    void attachPreview(CameraPreviewSurface*) override {}
    void setFailureHandler(std::function<void()>) override {}

private:
    std::function<void(bool)>& pendingAnswer_;
    bool answered_ = false;
    bool running_ = false;
};

class MirrorIsland : public ::testing::Test {
protected:
    // The order of the members matters. The camera takes queues from the scheduler and its double
    // refers to accessAnswer, so both come first; the model refers to the camera.
    ManualScheduler scheduler;
    std::function<void(bool)> accessAnswer;
    std::shared_ptr<CameraService> camera = CameraService::make(
        std::make_unique<WorkingCapture>(accessAnswer), scheduler.mainQueue(), scheduler.makeQueue("brimvale.camera"));
    MirrorIslandModel model{*camera};
    std::vector<Status> statuses;
    // Declared after statuses, which its callback fills: the list exists before the first call and
    // is destroyed after the subscription.
    Subscription subscription = camera->status.subscribe([this](Status s) { statuses.push_back(s); });

    // A click only queues camera work, so the statuses are worth reading once the ready work has
    // run.
    void clickAndSettle()
    {
        model.clickFrame();
        scheduler.runReady();
    }
};

TEST_F(MirrorIsland, AClickStartsOnlyAStoppedCameraAndStopStopsIt)
{
    using ::testing::ElementsAre;
    model.setOnScreen(true);
    clickAndSettle();
    EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting));
    // The status is starting, not stopped, so the click asks for nothing and the list stays as it
    // was.
    clickAndSettle(); // while the access prompt is up
    EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting));

    accessAnswer(true);
    scheduler.runReady();
    clickAndSettle(); // while running
    EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting, Status::running));

    model.pressStop();
    scheduler.runReady();
    // Access was answered before, so this start goes through starting to running in one go,
    // without a second prompt.
    clickAndSettle();
    EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting, Status::running, Status::stopped,
                                      Status::starting, Status::running));
}

TEST_F(MirrorIsland, LeavingTheScreenStopsTheCameraSoTheTabComesBackStopped)
{
    model.setOnScreen(true);
    clickAndSettle();
    accessAnswer(true);
    scheduler.runReady();
    // Without a running camera the check for stopped below would pass without proving anything.
    ASSERT_EQ(camera->status.get(), Status::running);
    model.setOnScreen(false);
    scheduler.runReady();
    EXPECT_EQ(camera->status.get(), Status::stopped);

    // Hidden again while hidden: nothing more to stop.
    model.setOnScreen(false);
    // Read before any queued work is run, so even a needless stop request would be counted.
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    model.setOnScreen(true);
    EXPECT_EQ(scheduler.pendingCount(), 0u) << "coming on screen starts nothing by itself";
}

} // namespace
} // namespace brimvale
