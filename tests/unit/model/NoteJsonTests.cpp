/*
 * Checks the stored JSON form of notes in both directions. Notes are encoded and decoded back,
 * partial objects are completed from a clock whose time the test sets, and malformed documents
 * must be refused as a whole. For text that may not be valid UTF-8, the result is compared with
 * what nlohmann::json writes for the same note. Those comparisons parse the JSON first, so key
 * order and number spelling are free.
 */
#include "model/NoteJson.h"
#include "support/ManualScheduler.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

TEST(NoteJson, RoundTripsEveryKindOfText)
{
    ManualScheduler clock;
    std::string large(1 << 20, 'x');
    for (std::size_t i = 0; i < large.size(); i += 97) large[i] = '\n';
    // The length 12 carries the nul byte into the string; without it the text would end after the
    // first four characters. The uneven timestamps only come back equal if each double is written
    // with enough digits.
    const std::vector<NoteItem> notes{
        {Uuid::random(), "\U0001F600 emoji \u200D\U0001F469\u200D\U0001F4BB", "\u05E9\u05DC\u05D5\u05DD \u0627\u0644\u0633\u0644\u0627\u0645",
         Timestamp{123.456789012345}, Timestamp{-5e-9}},
        {Uuid::random(), "quotes \" \\ / \t", std::string("nul \0 inside", 12), Timestamp{0}, Timestamp{1e12}},
        {Uuid::random(), "", large, Timestamp{815000000.25}, Timestamp{815000000.5}},
    };
    const auto decoded = decodeNotes(encodeNotes(notes), clock);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, notes);
}

TEST(NoteJson, WritesTheFiveKeysCompactly)
{
    const NoteItem note{*Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), "T", "x", Timestamp{1.5}, Timestamp{2}};
    const auto object = nlohmann::json::parse(encodeNote(note));
    EXPECT_EQ(object, nlohmann::json::parse(R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","title":"T","text":"x",
                                                "createdAt":1.5,"updatedAt":2.0})"));
    EXPECT_EQ(encodeNote(note).find('\n'), std::string::npos);
}

TEST(NoteJson, MissingKeysAndNullsTakeFreshValues)
{
    // A clock at 5000 tells a time taken from the clock from a zero left by default.
    ManualScheduler clock(Timestamp{5000});
    const auto onlyText = decodeNote(R"({"text":"hello","extra":[1,2]})", clock);
    ASSERT_TRUE(onlyText);
    EXPECT_EQ(onlyText->text, "hello");
    EXPECT_EQ(onlyText->title, "");
    EXPECT_EQ(onlyText->createdAt, Timestamp{5000});
    EXPECT_EQ(onlyText->updatedAt, Timestamp{5000});

    const auto nulls = decodeNote(R"({"id":null,"title":null,"text":null,"createdAt":null,"updatedAt":7})", clock);
    ASSERT_TRUE(nulls);
    EXPECT_NE(nulls->id, onlyText->id);
    EXPECT_EQ(nulls->updatedAt, Timestamp{7});
    EXPECT_EQ(decodeNote(R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f"})", clock)->id.text(),
              "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

// The direct writer must store exactly what the JSON library's replacing writer stored before,
// including for text that is not UTF-8 (which the stored form cannot hold as it stands).
class NoteTextsAsTheLibraryWritesThem : public ::testing::TestWithParam<std::string> {};

TEST_P(NoteTextsAsTheLibraryWritesThem, MatchTheLibrary)
{
    // The sample ends the title but sits inside the text, so a cut-off sequence is met both at the
    // end of a string and before another character.
    const NoteItem note{Uuid::random(), GetParam(), "x" + GetParam() + "y", Timestamp{1e12}, Timestamp{-0.125}};
    const auto library = nlohmann::json{{"id", note.id.text()},
                                        {"title", note.title},
                                        {"text", note.text},
                                        {"createdAt", note.createdAt.secondsSinceReferenceDate},
                                        {"updatedAt", note.updatedAt.secondsSinceReferenceDate}}
                             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    EXPECT_EQ(nlohmann::json::parse(encodeNote(note)), nlohmann::json::parse(library));
    EXPECT_EQ(nlohmann::json::parse(encodeNotes({note, note})), nlohmann::json::parse("[" + library + "," + library + "]"));
}

// The length 13 keeps the leading nul and what follows it. The literal is split before b because a
// hex escape would otherwise take in that letter as a further digit.
INSTANTIATE_TEST_SUITE_P(
    NoteJson, NoteTextsAsTheLibraryWritesThem,
    ::testing::Values(std::string(), std::string("\0\x01\x1F\x7F \b\f\n\r\t\"\\/", 13), "\u00E9\u20AC\U0001F600",
                      "\xFF", "\xC3", "\xC3" "(", "\xE2\x82", "\xE2\x82x", "\xC0\xAF", "\xE0\x80\x80", "\xED\xA0\x80",
                      "\xF4\x90\x80\x80", "\xF0\x9F\x98", "a\x80\x80" "b", "\xF8\x88\x80\x80\x80"));

class BadNoteDocuments : public ::testing::TestWithParam<const char*> {};

TEST_P(BadNoteDocuments, FailTheWholeDocument)
{
    ManualScheduler clock;
    // One bad note sinks the good ones beside it: the second sample returns nothing, not the note
    // with the text "ok". A null or missing key takes a fresh value, but a value of the wrong type
    // is an error.
    EXPECT_FALSE(decodeNotes(GetParam(), clock));
}

INSTANTIATE_TEST_SUITE_P(
    NoteJson, BadNoteDocuments,
    ::testing::Values(R"([{"id":42}])", R"([{"text":"ok"},{"title":3}])", R"([{"id":"not-an-id"}])",
                      R"([{"id":"{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}"}])", R"([{"createdAt":"yesterday"}])",
                      R"([{"updatedAt":true}])", R"([{"text":["a"]}])", R"([7])", R"({"text":"an object"})",
                      R"([{"text":"unterminated)", "", "\xFF\xFE[]", "[{\"text\":\"\xC3\"}]"));

} // namespace
} // namespace brimvale
