/*
 * Drives an artwork cache with a fake decoder and a hand-run scheduler, and checks what each
 * caller is given. A request goes from loadImage to the decoder and back to the callback, and the
 * decoder's list of attempts shows whether an answer cost a decode. The load helper makes that
 * whole trip in one call, while the tests about timing or release run the scheduler themselves.
 * Each fake image carries the path or bytes it was made from, so a wrong image shows up as a wrong
 * string.
 */
#include "media/ArtworkCache.h"
#include "support/Base64.h"
#include "support/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;

// The byte count is independent of the one-by-one size, so a test can make an image weigh as much
// as the byte limit needs without allocating pixels.
struct FakeImage final : ArtworkImage {
    explicit FakeImage(std::string from)
        : from(std::move(from))
    {
    }
    int width() const override { return 1; }
    int height() const override { return 1; }
    std::size_t byteCount() const override { return bytes; }
    std::string from;
    std::size_t bytes = 4;
};

// Decodes the files and byte strings the test declares readable; records which queue it ran on.
class FakeDecoder final : public NullImageDecoder {
public:
    explicit FakeDecoder(ManualScheduler& scheduler)
        : scheduler(scheduler)
    {
    }
    std::shared_ptr<const ArtworkImage> decodeFile(const std::string& path) override
    {
        // Recorded before the readable check, so failed attempts count too; the retry test relies
        // on seeing the same path twice.
        decoded.push_back(path);
        if (!readable.count(path)) return nullptr;
        auto image = std::make_shared<FakeImage>(path);
        image->bytes = imageBytes;
        return image;
    }
    std::shared_ptr<const ArtworkImage> decodeBytes(std::string_view bytes) override
    {
        // The prefix keeps byte strings apart from paths in the shared list. No input is refused
        // here, so a "none" for a data URL comes from the cache's own checks.
        decoded.push_back("bytes:" + std::string(bytes));
        return std::make_shared<FakeImage>(std::string(bytes));
    }
    ManualScheduler& scheduler;
    std::set<std::string> readable;
    std::vector<std::string> decoded;
    std::size_t imageBytes = 4;
};

class ArtworkCacheTest : public ::testing::Test {
protected:
    // Declared first because the decoder and the cache are initialised from it, and members are
    // built in declaration order.
    ManualScheduler scheduler;
    std::shared_ptr<FakeDecoder> decoder = std::make_shared<FakeDecoder>(scheduler);
    std::shared_ptr<ArtworkCache> cache =
        ArtworkCache::create(decoder, scheduler.mainQueue(), scheduler.makeQueue("artwork"));

    // Returns one entry per callback, so a missing or repeated answer changes the length of the
    // list. The callback holds a reference to a local, which is why the queues must be run before
    // returning.
    std::vector<std::string> load(const std::string& location)
    {
        std::vector<std::string> got;
        cache->loadImage(location, [&got](ArtworkCache::Image image) {
            got.push_back(image ? static_cast<const FakeImage&>(*image).from : "none");
        });
        scheduler.runReady();
        return got;
    }
};

TEST_F(ArtworkCacheTest, DecodesOnceAndServesLaterRequestsFromTheCache)
{
    decoder->readable = {"/tmp/a.jpg"};
    std::string delivered;
    cache->loadImage("/tmp/a.jpg", [&](ArtworkCache::Image image) { delivered = image ? "image" : "none"; });
    EXPECT_EQ(delivered, "") << "never synchronous on a miss";
    scheduler.runReady();
    EXPECT_EQ(delivered, "image");
    EXPECT_NE(cache->cachedImage("/tmp/a.jpg"), nullptr);

    std::string again;
    // The scheduler is not run after this call, so only a callback made inside loadImage can set
    // the string.
    cache->loadImage("/tmp/a.jpg", [&](ArtworkCache::Image image) { again = image ? "image" : "none"; });
    EXPECT_EQ(again, "image") << "a hit is delivered at once";
    EXPECT_THAT(decoder->decoded, ElementsAre("/tmp/a.jpg"));
}

TEST_F(ArtworkCacheTest, UnreadableFileGivesNoImageAndIsTriedAgainNextTime)
{
    // A failure must not be remembered: the second load has to reach the decoder again, which is
    // why the path is expected twice in its list.
    EXPECT_THAT(load("/tmp/broken.jpg"), ElementsAre("none"));
    EXPECT_EQ(cache->cachedImage("/tmp/broken.jpg"), nullptr);
    decoder->readable = {"/tmp/broken.jpg"}; // the export has finished meanwhile
    EXPECT_THAT(load("/tmp/broken.jpg"), ElementsAre("/tmp/broken.jpg"));
    EXPECT_THAT(decoder->decoded, ElementsAre("/tmp/broken.jpg", "/tmp/broken.jpg"));
}

TEST_F(ArtworkCacheTest, DataImageUrlsAreDecodedFromTheirBytes)
{
    EXPECT_THAT(load("data:image/png;base64," + base64Encode("PNGBYTES")), ElementsAre("PNGBYTES"));
    // A type that is not an image and a payload that is not base64 both end in "none" without
    // reaching the decoder.
    EXPECT_THAT(load("data:text/plain;base64," + base64Encode("x")), ElementsAre("none"));
    EXPECT_THAT(load("data:image/png;base64,***"), ElementsAre("none"));
    EXPECT_THAT(decoder->decoded, ElementsAre("bytes:PNGBYTES"));
}

TEST_F(ArtworkCacheTest, WebAddressesAreLeftToTheWebLoader)
{
    EXPECT_FALSE(ArtworkCache::handles("https://i.scdn.co/image/ab"));
    EXPECT_FALSE(ArtworkCache::handles("http://x"));
    EXPECT_FALSE(ArtworkCache::handles(""));
    EXPECT_TRUE(ArtworkCache::handles("/tmp/brimvale-art-1.jpg"));
    EXPECT_TRUE(ArtworkCache::handles("data:image/jpeg;base64,AAAA"));
}

TEST_F(ArtworkCacheTest, KeepsTheMostRecentlyUsedCoversUpToItsCapacity)
{
    // The loop runs to capacity inclusive, one cover more than fits, so exactly one has to go.
    // Without the touch that would be 0; with it, 1.
    for (std::size_t i = 0; i <= ArtworkCache::capacity; ++i) {
        decoder->readable.insert("/c/" + std::to_string(i));
        if (i == 2) (void)cache->cachedImage("/c/0"); // touching 0 after 1 makes 1 the oldest
        load("/c/" + std::to_string(i));
    }
    EXPECT_NE(cache->cachedImage("/c/0"), nullptr);
    EXPECT_EQ(cache->cachedImage("/c/1"), nullptr);
    EXPECT_NE(cache->cachedImage("/c/" + std::to_string(ArtworkCache::capacity)), nullptr);
}

// Covers that each take a quarter of the byte capacity and a little more: four do not fit. The
// newest always stays, even one larger than the whole capacity.
TEST_F(ArtworkCacheTest, KeepsNoMoreBytesOfPixelsThanItsByteCapacity)
{
    // Four of these come to at least one byte over the limit, because the division rounds down
    // before the 1 is added. Three fit, so five loads leave 2, 3 and 4.
    decoder->imageBytes = ArtworkCache::capacityBytes / 4 + 1;
    for (int i = 0; i < 5; ++i) {
        decoder->readable.insert("/c/" + std::to_string(i));
        load("/c/" + std::to_string(i));
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cache->cachedImage("/c/" + std::to_string(i)) != nullptr, i >= 2) << i;

    decoder->imageBytes = ArtworkCache::capacityBytes * 2;
    decoder->readable.insert("/huge");
    EXPECT_THAT(load("/huge"), ElementsAre("/huge"));
    EXPECT_NE(cache->cachedImage("/huge"), nullptr);
    // Cover 4 was the most recently used until now, yet it goes as well, since the huge image
    // alone is over the limit.
    EXPECT_EQ(cache->cachedImage("/c/4"), nullptr);
}

TEST_F(ArtworkCacheTest, ADataUrlLargerThanTheLimitIsNotDecoded)
{
    const std::string header = "data:image/png;base64,";
    // Makes the whole URL, header included, four characters longer than the limit. The payload
    // uses only a valid base64 letter, so its characters give no reason for refusal.
    EXPECT_THAT(load(header + std::string(ArtworkCache::maxDataUrlBytes - header.size() + 4, 'A')),
                ElementsAre("none"));
    EXPECT_TRUE(decoder->decoded.empty());
}

TEST_F(ArtworkCacheTest, ReleasedCacheStillAnswersEveryWaitingViewWithNoImage)
{
    decoder->readable = {"/tmp/a.jpg", "/tmp/b.jpg"};
    std::vector<std::string> answers;
    auto record = [&](ArtworkCache::Image image) { answers.push_back(image ? "image" : "none"); };
    cache->loadImage("/tmp/a.jpg", record);
    // Drops the fixture's own pointer while the request is still queued. The waiting callback must
    // be answered all the same.
    cache.reset(); // gone before the decode starts
    scheduler.runReady();
    EXPECT_THAT(answers, ElementsAre("none"));
    EXPECT_TRUE(decoder->decoded.empty()) << "nothing is decoded for a cache that is gone";

    cache = ArtworkCache::create(decoder, scheduler.mainQueue(), scheduler.makeQueue("artwork"));
    cache->loadImage("/tmp/b.jpg", record);
    scheduler.mainQueue().post([&] {}); // keep the main queue busy while the decode runs
    // Here the release is queued work too, so it happens inside the same runReady as the request
    // instead of before it. The answers list is shared by both halves, hence two entries at the
    // end.
    scheduler.makeQueue("other").post([&] { cache.reset(); });
    scheduler.runReady();
    EXPECT_THAT(answers, ElementsAre("none", "none")) << "gone between the decode and the delivery";
}

} // namespace
} // namespace brimvale
