/*
 * Checks a shelf that keeps dropped locations newest first, at most twelve and none twice. A table
 * of drop series feeds add, one call for each drop, and compares the resulting URL texts; further
 * tests cover times, ids, removal and publications. Reading and watching both go through the
 * published list that items() returns.
 */
#include "services/TemporaryShelfService.h"
#include "support/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;

Url file(const std::string& name)
{
    return Url::fromFilePath("/home/user/Desktop/" + name);
}

// Both ends are included: files("f", 2, 4) gives f2, f3 and f4.
std::vector<Url> files(const std::string& prefix, int from, int to)
{
    std::vector<Url> urls;
    for (int i = from; i <= to; ++i)
        urls.push_back(file(prefix + std::to_string(i)));
    return urls;
}

class Shelf : public ::testing::Test {
protected:
    // Leaves out the base, so two items with the same text on different bases look alike here;
    // only the length of the list shows that both were kept.
    std::vector<std::string> urlTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& item : shelf.items().get())
            texts.push_back(item.url.text);
        return texts;
    }

    // Declared before the shelf, which is given it on construction; members are built in this
    // order and destroyed in reverse.
    ManualScheduler scheduler;
    TemporaryShelfService shelf{scheduler};
};

// What a series of drops leaves on the shelf, newest first.
struct DropCase {
    const char* name;
    std::vector<std::vector<Url>> drops;
    std::vector<Url> expected;
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShelfDrops : public Shelf, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ShelfDrops, LeaveTheExpectedItems)
{
    for (const auto& drop : GetParam().drops)
        shelf.add(drop);
    std::vector<std::string> expected;
    for (const auto& url : GetParam().expected)
        expected.push_back(url.text);
    EXPECT_EQ(urlTexts(), expected);
}

std::vector<Url> reversed(std::vector<Url> urls)
{
    return {urls.rbegin(), urls.rend()};
}

std::vector<Url> joined(std::vector<Url> a, const std::vector<Url>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Url folder{"file:///home/user/Projects", ""};
const Url folderWithSlash{"file:///home/user/Projects/", ""};
// Taken as given: the shelf never opens or runs what it holds, whatever the text says.
const Url webPage{"https://example.com/run.sh?x=1", ""};
const Url controlCharacters{"file:///tmp/a\nrm -rf ~\x1b[2J\t", ""};
// The same text on two bases, so only the base can tell these two apart.
const Url relative{"notes.txt", "file:///home/user/"};
const Url relativeElsewhere{"notes.txt", "file:///tmp/"};

// With a limit of twelve, 5 old and 15 new locations leave the last twelve, f4 to f15. A location
// that was on the shelf when the drop began, or came earlier in the same drop, is skipped even if
// it has been pushed out since: in f1 to f13 and then f1, adding f13 pushes f1 out, and the second
// f1 does not bring it back.
INSTANTIATE_TEST_SUITE_P(
    Drops, ShelfDrops,
    ::testing::Values(
        DropCase{"NewestFirst", {{file("a"), file("b"), file("c")}}, {file("c"), file("b"), file("a")}},
        DropCase{"SameFileInTwoDropsStaysOnce", {{file("a")}, {file("b")}, {file("a")}}, {file("b"), file("a")}},
        DropCase{"SameFileTwiceInOneDropStaysOnce", {{file("a"), file("b"), file("a")}}, {file("b"), file("a")}},
        DropCase{"ThirteenAtOnceKeepTheLastTwelve", {files("f", 1, 13)}, reversed(files("f", 2, 13))},
        DropCase{"OneMoreOnAFullShelfDropsTheOldest",
                 {files("f", 1, 12), {file("new")}},
                 joined({file("new")}, reversed(files("f", 2, 12)))},
        DropCase{
            "FifteenAtOnceDropEveryOlderItem", {files("old", 1, 5), files("f", 1, 15)}, reversed(files("f", 4, 15))},
        DropCase{"ALocationPushedOutDuringTheDropIsNotAddedAgain",
                 {joined(files("f", 1, 13), {file("f1")})},
                 reversed(files("f", 2, 13))},
        DropCase{"AnOldItemPushedOutDuringTheDropIsNotAddedAgain",
                 {{file("old")}, joined(files("f", 1, 12), {file("old")})},
                 reversed(files("f", 1, 12))},
        DropCase{"FolderWithAndWithoutSlashAreDifferent", {{folder}, {folderWithSlash}}, {folderWithSlash, folder}},
        DropCase{"SameTextOnAnotherBaseIsDifferent", {{relative, relativeElsewhere}}, {relativeElsewhere, relative}},
        DropCase{"OddLocationsAreKeptAsGiven", {{webPage, controlCharacters}}, {controlCharacters, webPage}},
        DropCase{"AnEmptyDropChangesNothing", {{file("a")}, {}}, {file("a")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shelf, ADroppedAgainFileKeepsItsFirstTimeAndPlace)
{
    shelf.add({file("a")});
    const Timestamp first = scheduler.now();
    scheduler.advanceBySeconds(30);
    shelf.add({file("b")});
    scheduler.advanceBySeconds(30);
    shelf.add({file("a")});

    const auto& items = shelf.items().get();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].url, file("a"));
    EXPECT_EQ(items[1].addedAt, first);
    // Place 0 is b, added 30 seconds in. The second drop of a, at 60 seconds, changes neither its
    // time nor its place.
    EXPECT_EQ(items[0].addedAt, first + 30);
    EXPECT_NE(items[0].id, items[1].id);
}

TEST_F(Shelf, EachInsertionAndTheEndOfADropArePublished)
{
    std::vector<std::size_t> lengths;
    auto watch = shelf.items().subscribe([&](const auto& items) { lengths.push_back(items.size()); });
    lengths.clear();

    shelf.add({file("a"), file("b"), file("a")});
    // The insertions of a and b give 1 and 2, the repeated a gives nothing, and the end of the
    // drop gives the last 2.
    EXPECT_THAT(lengths, ElementsAre(1, 2, 2));
    lengths.clear();
    shelf.add({});
    EXPECT_THAT(lengths, ElementsAre(2)) << "an empty drop still publishes";
    lengths.clear();
    shelf.add(files("f", 1, 11));
    // From 2 items, f1 to f10 fill the shelf to 12. f11 pushes out the oldest within the same
    // publication, giving 12 again, and the last 12 is the end of the drop.
    EXPECT_THAT(lengths, ElementsAre(3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12)) << "never more than twelve on the way";
}

TEST_F(Shelf, RemoveTakesTheItemByIdentityAndKeepsTheOrder)
{
    shelf.add({file("a"), file("b"), file("c")});
    // A copy, since it is used again after the item has left the list.
    const ShelfItem middle = shelf.items().get()[1];
    shelf.remove(middle);
    EXPECT_EQ(urlTexts(), (std::vector{file("c").text, file("a").text}));

    std::vector<std::size_t> lengths;
    auto watch = shelf.items().subscribe([&](const auto& items) { lengths.push_back(items.size()); });
    lengths.clear();
    shelf.remove(middle);
    EXPECT_EQ(urlTexts(), (std::vector{file("c").text, file("a").text})) << "gone already";
    EXPECT_THAT(lengths, ElementsAre(2)) << "published also when nothing matched";

    // Only the identifier counts, not the location.
    ShelfItem sameLocation(file("c"), scheduler.now());
    shelf.remove(sameLocation);
    EXPECT_EQ(shelf.items().get().size(), 2u);

    // Dropping a removed file again puts it back in front.
    shelf.add({file("b")});
    EXPECT_EQ(urlTexts().front(), file("b").text);
}

} // namespace
} // namespace brimvale
