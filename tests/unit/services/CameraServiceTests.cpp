/*
 * Runs the camera service on a hand-driven scheduler with a fake capture, so that threading, the
 * permission prompt and camera failures become plain steps in a test. Calls such as start() and
 * stop() queue work, runReady() carries it out, and the tests then compare the published statuses
 * with the calls that reached the fake. The fake's state is shared between the capture owned by
 * the service and the test, which sets its answers beforehand and fires its stored callbacks
 * later. A callback's effects also need runReady() before they are checked.
 */
#include "services/CameraService.h"

#include "support/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using Status = CameraService::Status;
using Authorization = CameraCapture::Authorization;

// What the fake camera was asked to do, and what it answers; shared with the test.
struct FakeCamera {
    Authorization authorization = Authorization::authorized;
    bool hasCamera = true;
    bool supportsMirroring = true;
    // Set by the fake's start and stop, and cleared by nothing else: a simulated failure leaves it
    // true until the service itself stops the capture.
    bool running = false;
    // Holds the completion of an access request, so the test decides when the prompt is answered,
    // and with what.
    std::function<void(bool)> pendingAccessAnswer;
    std::vector<std::string> calls;
    // One entry per mirroring call that reaches the capture, repeats included, so its length tells
    // how often the setting was applied.
    std::vector<bool> mirrored;
    CameraPreviewSurface* preview = nullptr;
    // The handler the service installed. Calling it plays the part of a camera that breaks.
    std::function<void()> fail;
};

// The service owns this object through a unique_ptr, but the state behind it is held jointly with
// the test. That is why a test can still read the calls and fire the callbacks once the service
// has been destroyed.
class FakeCameraCapture final : public CameraCapture {
public:
    explicit FakeCameraCapture(std::shared_ptr<FakeCamera> camera)
        : camera_(std::move(camera))
    {
    }

    Authorization authorization() const override { return camera_->authorization; }
    // Does not answer by itself, so a start on first use stays at the prompt until the test calls
    // the stored completion.
    void requestAccess(std::function<void(bool)> completion) override
    {
        camera_->calls.push_back("requestAccess");
        camera_->pendingAccessAnswer = std::move(completion);
    }
    // Recorded before the answer is given, so a failed attempt shows up as "connect" as well.
    bool connectDefaultCamera() override
    {
        camera_->calls.push_back("connect");
        return camera_->hasCamera;
    }
    // Queries such as this one are left out of calls, so the expected lists contain just the
    // requests made to the camera.
    bool isRunning() const override { return camera_->running; }
    void startRunning() override
    {
        camera_->calls.push_back("start");
        camera_->running = true;
    }
    void stopRunning() override
    {
        camera_->calls.push_back("stop");
        camera_->running = false;
    }
    bool canMirrorPreview() const override { return camera_->supportsMirroring; }
    void setPreviewMirrored(bool mirrored) override { camera_->mirrored.push_back(mirrored); }
    void attachPreview(CameraPreviewSurface* surface) override { camera_->preview = surface; }
    void setFailureHandler(std::function<void()> handler) override { camera_->fail = std::move(handler); }

private:
    std::shared_ptr<FakeCamera> camera_;
};

// The scheduler comes first because the service receives two of its queues, and statuses comes
// before the subscription whose handler appends to it. Reversing either pair would let an object
// be used before its construction or after its destruction.
class CameraServiceTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
    std::shared_ptr<CameraService> service = CameraService::make(
        std::make_unique<FakeCameraCapture>(camera), scheduler.mainQueue(), scheduler.makeQueue("brimvale.camera"));
    std::vector<Status> statuses;
    // The handler is called at once with the current status, so the recorded lists begin with
    // stopped before anything is started.
    Subscription subscription = service->status.subscribe([this](Status s) { statuses.push_back(s); });
};

struct StartCase {
    const char* name;
    Authorization authorization;
    bool hasCamera;
    std::optional<bool> accessAnswer; // for a first use, the user's answer to the prompt
    Status ending;
    std::vector<std::string> calls;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << c.name;
}

class CameraServiceStart : public CameraServiceTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CameraServiceStart, PublishesStartingThenHowItEnded)
{
    const StartCase& c = GetParam();
    camera->authorization = c.authorization;
    camera->hasCamera = c.hasCamera;
    EXPECT_EQ(service->isAuthorized(), c.authorization == Authorization::authorized);

    service->start();
    EXPECT_THAT(statuses, ElementsAre(Status::stopped)); // assigned on the main queue, not in the call
    scheduler.runReady();
    // Tests whether an answer is present, not what it is: a refusal is an optional holding false
    // and still enters this branch.
    if (c.accessAnswer) {
        // The prompt is up: nothing else happens until the user answers.
        EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting));
        ASSERT_TRUE(camera->pendingAccessAnswer);
        camera->pendingAccessAnswer(*c.accessAnswer);
        scheduler.runReady();
    }

    // Exactly three statuses, so starting is published once even when the prompt interrupts the
    // start halfway.
    EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting, c.ending));
    EXPECT_EQ(camera->calls, c.calls);
    EXPECT_EQ(camera->running, c.ending == Status::running);
    // Mirroring follows every start that ran the camera, and only those.
    EXPECT_EQ(camera->mirrored, c.ending == Status::running ? std::vector<bool>{true} : std::vector<bool>{});
}

// The expected calls show where a start ends. Denied and restricted access reach neither the
// prompt nor the camera, a refused prompt stops before "connect", and a missing camera stops
// before "start".
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraServiceStart,
    ::testing::Values(
        StartCase{"AuthorizedWithACameraRuns",
                  Authorization::authorized,
                  true,
                  std::nullopt,
                  Status::running,
                  {"connect", "start"}},
        StartCase{
            "NoCameraIsUnavailable", Authorization::authorized, false, std::nullopt, Status::unavailable, {"connect"}},
        StartCase{"DeniedAccessIsDeniedWithoutAsking", Authorization::denied, true, std::nullopt, Status::denied, {}},
        StartCase{"RestrictedAccessIsDenied", Authorization::restricted, true, std::nullopt, Status::denied, {}},
        StartCase{"FirstUseGrantedRuns",
                  Authorization::notDetermined,
                  true,
                  true,
                  Status::running,
                  {"requestAccess", "connect", "start"}},
        StartCase{
            "FirstUseRefusedIsDenied", Authorization::notDetermined, true, false, Status::denied, {"requestAccess"}},
        StartCase{"FirstUseGrantedWithoutACameraIsUnavailable",
                  Authorization::notDetermined,
                  false,
                  true,
                  Status::unavailable,
                  {"requestAccess", "connect"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed connection must not be remembered as done: the second start issues "connect" again and
// then succeeds.
TEST_F(CameraServiceTest, AfterUnavailableALaterStartTriesAgain)
{
    camera->hasCamera = false;
    service->start();
    scheduler.runReady();
    camera->hasCamera = true; // plugged in meanwhile
    service->start();
    scheduler.runReady();

    EXPECT_THAT(statuses,
                ElementsAre(Status::stopped, Status::starting, Status::unavailable, Status::starting, Status::running));
    EXPECT_THAT(camera->calls, ElementsAre("connect", "connect", "start"));
}

// The camera is already connected and running, so the second start adds no calls. It still applies
// mirroring again, hence the two entries.
TEST_F(CameraServiceTest, StartWhileRunningPassesThroughStartingWithoutReconnecting)
{
    service->start();
    scheduler.runReady();
    service->start();
    scheduler.runReady();

    EXPECT_THAT(statuses,
                ElementsAre(Status::stopped, Status::starting, Status::running, Status::starting, Status::running));
    EXPECT_THAT(camera->calls, ElementsAre("connect", "start"));
    EXPECT_THAT(camera->mirrored, ElementsAre(true, true));
}

// Both requests are queued before any work runs, so the test depends on them being handled in the
// order they were made. A stop that overtook the start would leave the camera running.
TEST_F(CameraServiceTest, StopRightAfterStartRunsAfterItAndEndsStopped)
{
    service->start();
    service->stop();
    scheduler.runReady();

    EXPECT_THAT(camera->calls, ElementsAre("connect", "start", "stop"));
    EXPECT_FALSE(camera->running);
    EXPECT_EQ(statuses.back(), Status::stopped);
    EXPECT_EQ(service->status.get(), Status::stopped);
}

TEST_F(CameraServiceTest, StopKeepsTheCameraConnectedSoTheNextStartOnlyRestarts)
{
    service->start();
    scheduler.runReady();
    service->stop();
    scheduler.runReady();
    service->start();
    scheduler.runReady();

    EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting, Status::running, Status::stopped,
                                      Status::starting, Status::running));
    EXPECT_THAT(camera->calls, ElementsAre("connect", "start", "stop", "start"));
}

TEST_F(CameraServiceTest, MirroringFollowsEveryAssignmentAndHoldsAcrossStarts)
{
    service->start();
    scheduler.runReady();
    service->setMirrorFlip(false);
    scheduler.runReady();
    EXPECT_THAT(camera->mirrored, ElementsAre(true, false)); // un-mirrored at once while running

    // After this, the repeated assignment adds one false and the restart adds another, while the
    // stop adds none. With the first two entries that makes four.
    service->setMirrorFlip(false); // an unchanged value is applied again
    service->stop();
    service->start();
    scheduler.runReady();
    EXPECT_THAT(camera->mirrored, ElementsAre(true, false, false, false));
    EXPECT_FALSE(service->mirrorFlip());
}

// Covers both places where mirroring is applied, the assignment and the start, and neither may
// call a capture that reports it cannot mirror.
TEST_F(CameraServiceTest, APreviewThatCannotBeMirroredIsLeftAlone)
{
    camera->supportsMirroring = false;
    service->setMirrorFlip(false);
    service->start();
    scheduler.runReady();
    EXPECT_EQ(service->status.get(), Status::running);
    EXPECT_THAT(camera->mirrored, ::testing::IsEmpty());
}

TEST_F(CameraServiceTest, ACameraThatFailsWhileRunningEndsUnavailableAndIsConnectedAfreshNextTime)
{
    service->start();
    scheduler.runReady();
    // Calling an empty std::function would throw, so the test stops here if no handler was
    // installed.
    ASSERT_TRUE(camera->fail);
    camera->fail(); // unplugged, say
    scheduler.runReady();
    EXPECT_EQ(service->status.get(), Status::unavailable);
    EXPECT_FALSE(camera->running);

    service->start();
    scheduler.runReady();
    EXPECT_THAT(statuses, ElementsAre(Status::stopped, Status::starting, Status::running, Status::unavailable,
                                      Status::starting, Status::running));
    // The "stop" comes from the service's reaction to the failure, as the test makes no stop()
    // call. The second "connect" shows that the failed connection was given up.
    EXPECT_THAT(camera->calls, ElementsAre("connect", "start", "stop", "connect", "start"));
}

// A failure here changes no status, since nobody was using the camera, but the connection is
// dropped all the same. The second "connect" in the list is the evidence: without it the next
// start would go straight to "start" on a camera that has gone.
TEST_F(CameraServiceTest, AFailureWhileStoppedLeavesTheStatusToTheNextStart)
{
    service->start();
    service->stop();
    scheduler.runReady();
    camera->fail();
    scheduler.runReady();
    EXPECT_EQ(service->status.get(), Status::stopped);

    camera->hasCamera = false; // the camera that failed has gone
    service->start();
    scheduler.runReady();
    EXPECT_EQ(service->status.get(), Status::unavailable);
    EXPECT_THAT(camera->calls, ElementsAre("connect", "start", "stop", "connect"));
}

TEST_F(CameraServiceTest, ThePreviewSurfaceIsHandedToTheCapture)
{
    struct Surface final : CameraPreviewSurface {
        void setMirrored(bool) override {}
    } surface;
    // Passed on within the call, with no scheduler run in between. The nullptr below detaches the
    // surface before this local object goes out of scope.
    service->attachPreview(&surface);
    EXPECT_EQ(camera->preview, &surface);
    service->attachPreview(nullptr);
    EXPECT_EQ(camera->preview, nullptr);
}

// Sets up three kinds of leftover work: an unanswered prompt, a queued start and stop, and an
// installed failure handler. The service is then released before any of them runs. The single
// "requestAccess" from the first start shows that none of them reached the camera afterwards, and
// the empty queue shows that nothing was scheduled anew.
TEST_F(CameraServiceTest, WorkLeftForAServiceThatIsGoneDoesNothing)
{
    camera->authorization = Authorization::notDetermined;
    service->start();
    scheduler.runReady();
    camera->authorization = Authorization::authorized;
    service->start();
    service->stop();
    subscription.reset();
    service.reset();

    camera->pendingAccessAnswer(true);
    camera->fail();
    scheduler.runReady();
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    EXPECT_THAT(camera->calls, ElementsAre("requestAccess"));
}

} // namespace
} // namespace brimvale
