/*
 * Checks how NotesService loads, edits and saves a list of notes held under one key of a defaults
 * store. A test seeds an in-memory store, builds the service on it, changes notes through the
 * service, then compares the published list, the list decoded back from the store, the number of
 * writes and the log. The clock moves only when a test moves it, so times can be compared exactly.
 * Writes made while seeding count too.
 */
#include "services/NotesService.h"

#include "RecordingLog.h"
#include "model/NoteJson.h"
#include "support/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// 2026-05-14 12:00:00 UTC.
constexpr double startTime = 800'452'800.0;

// The service is not a member here: a test builds it after seeding the store, and as a local it is
// destroyed before the clock, store and log it was given.
class NotesServiceTest : public ::testing::Test {
protected:
    ManualScheduler clock{Timestamp{startTime}};
    InMemoryDefaultsStore store;
    testing::RecordingLog log;

    // Counts as one write, so a service built after a single call starts at a write count of 1.
    void storeNotes(const std::vector<NoteItem>& notes)
    {
        store.setValue(NotesService::storageKey, DefaultsData{encodeNotes(notes)});
    }
    // The notes as the store holds them now.
    std::vector<NoteItem> storedNotes() const
    {
        const auto value = store.value(NotesService::storageKey);
        // A missing value and one of another kind both read as an empty list, and so do bytes that
        // fail to decode below, so a comparison with real notes fails instead of crashing.
        if (!value || !value->as<DefaultsData>()) return {};
        return decodeNotes(value->as<DefaultsData>()->bytes, clock).value_or(std::vector<NoteItem>{});
    }
    // Each call draws a new id, so a test that needs two notes with one id copies it over
    // afterwards. The times 100 and 200 differ from each other and from the clock, so an
    // overwritten time shows.
    NoteItem note(std::string title, std::string text)
    {
        return NoteItem{Uuid::random(), std::move(title), std::move(text), Timestamp{100}, Timestamp{200}};
    }
};

TEST_F(NotesServiceTest, LoadsTheStoredListAsItStandsAndWritesNothing)
{
    const NoteItem a = note("A", "");
    NoteItem sameId = note("", "copy");
    sameId.id = a.id;
    const std::vector<NoteItem> stored{a, note(" ", "\n"), sameId};
    storeNotes(stored);

    NotesService service(store, clock, log);
    // No sorting, no de-duplication, no discarding of empty notes at load.
    EXPECT_EQ(service.notes.get(), stored);
    // The single write is the seeding; building the service added none.
    EXPECT_EQ(store.writeCount(), 1u);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(NotesServiceTest, WithoutStoredNotesNothingIsWrittenUntilTheFirstChange)
{
    NotesService service(store, clock, log);
    EXPECT_THAT(service.notes.get(), IsEmpty());
    service.discardEmptyNotes();
    EXPECT_EQ(store.writeCount(), 0u);
    service.addNote("x");
    EXPECT_EQ(store.writeCount(), 1u);
}

TEST_F(NotesServiceTest, ANoteWithOnlyTextGetsAFreshIdThatIsWrittenBackAtTheNextSave)
{
    store.setValue(NotesService::storageKey, DefaultsData{R"([{"text":"remember"}])"});
    NotesService service(store, clock, log);
    ASSERT_THAT(service.notes.get(), SizeIs(1));
    // A copy, because the next added note takes index 0 and moves this one to index 1.
    const NoteItem loaded = service.notes.get()[0];
    EXPECT_EQ(loaded.text, "remember");
    EXPECT_EQ(loaded.title, "");
    EXPECT_EQ(loaded.createdAt, clock.now());
    EXPECT_EQ(loaded.updatedAt, clock.now());

    // Saves the whole list, including the loaded note. The comparison covers the id as well, so
    // the id drawn at load must be the one stored.
    service.addNote("");
    EXPECT_EQ(storedNotes().at(1), loaded);
}

TEST_F(NotesServiceTest, AddingPutsTheNewNoteFirstAndSaves)
{
    NotesService service(store, clock, log);
    const NoteItem first = service.addNote("");
    clock.advanceBySeconds(3);
    const NoteItem second = service.addNote("");

    EXPECT_THAT(service.notes.get(), ElementsAre(second, first));
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(second.title, "");
    EXPECT_EQ(second.text, "");
    EXPECT_EQ(second.createdAt, clock.now());
    EXPECT_EQ(second.updatedAt, second.createdAt);
    EXPECT_EQ(storedNotes(), service.notes.get());
}

// An unset title or text means leave that part alone, whereas an empty string is a new value, as
// BothNew shows by blanking both.
struct UpdateCase {
    const char* name;
    std::optional<std::string> title;
    std::optional<std::string> text;
    const char* expectedTitle;
    const char* expectedText;
    int publications; // one per changed part, and one for the time of the edit
};
void PrintTo(const UpdateCase& c, std::ostream* out)
{
    *out << c.name;
}

class NotesServiceUpdate : public NotesServiceTest, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(NotesServiceUpdate, ChangesOnlyWhatDiffersAndKeepsThePosition)
{
    const UpdateCase& c = GetParam();
    // The edited note starts second, so a service that moved edited notes to the front would fail
    // at the index checks.
    const NoteItem top = note("top", "");
    const NoteItem edited = note("Title", "Body");
    storeNotes({top, edited});
    NotesService service(store, clock, log);
    const std::size_t writesBefore = store.writeCount();
    int publications = 0;
    const auto subscription = service.notes.subscribe([&](const auto&) { ++publications; });
    // Subscribing delivers the current list at once; that call is not part of the update.
    publications = 0;

    clock.advanceBySeconds(10);
    service.update(edited.id, c.title, c.text);

    const NoteItem& after = service.notes.get().at(1);
    EXPECT_EQ(service.notes.get().at(0), top);
    EXPECT_EQ(after.id, edited.id);
    EXPECT_EQ(after.title, c.expectedTitle);
    EXPECT_EQ(after.text, c.expectedText);
    EXPECT_EQ(after.createdAt, edited.createdAt);
    EXPECT_EQ(publications, c.publications);
    if (c.publications == 0) {
        EXPECT_EQ(after.updatedAt, edited.updatedAt);
        EXPECT_EQ(store.writeCount(), writesBefore);
    } else {
        EXPECT_EQ(after.updatedAt, clock.now());
        // One save for the whole edit, however many publications it took: BothNew publishes title,
        // text and time, yet writes once.
        EXPECT_EQ(store.writeCount(), writesBefore + 1);
        EXPECT_EQ(storedNotes(), service.notes.get());
    }
}

// NewTitleSameText gives 2 publications, not 3, since Body equals the stored text and only the
// title and the time change.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotesServiceUpdate,
    ::testing::Values(UpdateCase{"SameTitleAndTextSavesNothing", "Title", "Body", "Title", "Body", 0},
                      UpdateCase{"NothingGivenSavesNothing", std::nullopt, std::nullopt, "Title", "Body", 0},
                      UpdateCase{"NewTextAlone", std::nullopt, "Body!", "Title", "Body!", 2},
                      UpdateCase{"NewTitleAlone", "T", std::nullopt, "T", "Body", 2},
                      UpdateCase{"NewTitleSameText", "T", "Body", "T", "Body", 2},
                      UpdateCase{"BothNew", "", "", "", "", 3},
                      UpdateCase{"ComparedExactlyNotTrimmed", "Title ", std::nullopt, "Title ", "Body", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotesServiceTest, UpdatingAnUnknownNoteChangesAndSavesNothing)
{
    storeNotes({note("a", "b")});
    NotesService service(store, clock, log);
    const auto before = service.notes.get();
    service.update(Uuid::random(), "x", "y");
    EXPECT_EQ(service.notes.get(), before);
    EXPECT_EQ(store.writeCount(), 1u);
}

TEST_F(NotesServiceTest, RemovingTakesEveryNoteWithTheIdAndSavesEvenWhenNoneMatched)
{
    const NoteItem a = note("a", "");
    const NoteItem b = note("b", "");
    // Placed on the far side of b, so stopping at the first match would leave it behind.
    NoteItem aAgain = note("a again", "");
    aAgain.id = a.id;
    storeNotes({a, b, aAgain});
    NotesService service(store, clock, log);

    service.remove(a.id);
    EXPECT_THAT(service.notes.get(), ElementsAre(b));
    EXPECT_EQ(storedNotes(), service.notes.get());

    const std::size_t writesBefore = store.writeCount();
    service.remove(Uuid::random());
    EXPECT_THAT(service.notes.get(), ElementsAre(b));
    EXPECT_EQ(store.writeCount(), writesBefore + 1);
}

TEST_F(NotesServiceTest, DiscardingRemovesBlankNotesOnlyAndSavesOnlyWhenOneWent)
{
    const NoteItem spaceTitle = note(" ", "");
    // Blank covers line feed, tab, space and the Unicode line separator U+2028, not just ASCII
    // spaces.
    const NoteItem blankLines = note("", "\n\t \u2028");
    const NoteItem titled = note("t", "");
    // Kept with its outer spaces: white space is ignored when judging blankness, but not trimmed
    // from the note.
    const NoteItem texted = note("", " x ");
    storeNotes({spaceTitle, titled, blankLines, texted});
    NotesService service(store, clock, log);

    service.discardEmptyNotes();
    EXPECT_THAT(service.notes.get(), ElementsAre(titled, texted));
    EXPECT_EQ(storedNotes(), service.notes.get());

    const std::size_t writesBefore = store.writeCount();
    int publications = 0;
    const auto subscription = service.notes.subscribe([&](const auto&) { ++publications; });
    service.discardEmptyNotes();
    EXPECT_EQ(store.writeCount(), writesBefore);
    EXPECT_EQ(publications, 1); // only the current value at subscription
}

// Stored values that cannot be read as notes. None of them may be lost.
struct UnreadableCase {
    const char* name;
    // May be of any kind, not just data, because a value of the wrong kind must be kept as well.
    DefaultsValue value;
};
void PrintTo(const UnreadableCase& c, std::ostream* out)
{
    *out << c.name;
}

class NotesServiceUnreadable : public NotesServiceTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(NotesServiceUnreadable, IsKeptAsideBeforeTheFirstSaveReplacesIt)
{
    const DefaultsValue original = GetParam().value;
    store.setValue(NotesService::storageKey, original);

    NotesService service(store, clock, log);
    EXPECT_THAT(service.notes.get(), IsEmpty());
    // Loading alone changes nothing and says nothing.
    EXPECT_EQ(store.writeCount(), 1u);
    EXPECT_THAT(log.lines, IsEmpty());

    // The first save is what moves the old value aside. The key ends in the clock's UTC time, and
    // the clock still stands at startTime, hence 20260514T120000Z.
    const NoteItem added = service.addNote("new");
    const std::string keptKey = "quickNotes.unreadable-20260514T120000Z";
    EXPECT_EQ(service.keptUnreadableKey(), keptKey);
    EXPECT_EQ(store.value(keptKey), original);
    EXPECT_THAT(storedNotes(), ElementsAre(added));
    ASSERT_THAT(log.lines, SizeIs(1));
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr(keptKey));

    // Kept once: later saves leave it and the log alone.
    service.addNote("more");
    // The notes and the one kept value; keeping a second copy would make three.
    EXPECT_EQ(store.values().size(), 2u);
    EXPECT_THAT(log.lines, SizeIs(1));
}

// In AWrongTypeInside the first entry is fine, but one bad entry makes the whole list unreadable
// rather than being skipped. TextInsteadOfData holds notes JSON under the wrong kind, and is still
// set aside.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotesServiceUnreadable,
    ::testing::Values(UnreadableCase{"AnObjectInsteadOfAnArray", DefaultsData{R"({"text":"a"})"}},
                      UnreadableCase{"NotJson", DefaultsData{"[{\"text\":\"cut off"}},
                      UnreadableCase{"AWrongTypeInside", DefaultsData{R"([{"text":"a"},{"title":5}])"}},
                      UnreadableCase{"AnIdThatIsNotAnIdentifier", DefaultsData{R"([{"id":"1234"}])"}},
                      UnreadableCase{"EmptyData", DefaultsData{""}},
                      UnreadableCase{"TextInsteadOfData", DefaultsValue{R"([{"text":"a"}])"}},
                      UnreadableCase{"ANumber", DefaultsValue{42}}),
    [](const auto& info) { return std::string(info.param.name); });

// The clock stands still, so the service would pick the plain stem. That is taken, then -1 is
// taken, so the value goes to -2 and the earlier two stay unchanged.
TEST_F(NotesServiceTest, AValueKeptEarlierIsNeverOverwritten)
{
    const std::string stem = "quickNotes.unreadable-20260514T120000Z";
    store.setValue(stem, DefaultsData{"kept by an earlier run"});
    store.setValue(stem + "-1", DefaultsData{"and another"});
    store.setValue(NotesService::storageKey, DefaultsData{"not notes"});

    NotesService service(store, clock, log);
    service.addNote("");

    EXPECT_EQ(service.keptUnreadableKey(), stem + "-2");
    EXPECT_EQ(store.value(stem), DefaultsValue(DefaultsData{"kept by an earlier run"}));
    EXPECT_EQ(store.value(stem + "-1"), DefaultsValue(DefaultsData{"and another"}));
    EXPECT_EQ(store.value(stem + "-2"), DefaultsValue(DefaultsData{"not notes"}));
}

} // namespace
} // namespace brimvale
