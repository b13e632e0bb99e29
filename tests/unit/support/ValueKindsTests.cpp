/*
 * Checks small value helpers through the results they return: identifiers, times, durations, white
 * space, lines and base64. Parsers are fed both text made by their own formatter, which has to
 * come back equal, and near misses, which have to give an empty result. Trimming runs from a table
 * of named rows, the rest as plain tests. Invalid UTF-8 recurs in the text cases because such
 * bytes have to pass through unchanged.
 */
#include "support/Base64.h"
#include "support/Text.h"
#include "support/Time.h"
#include "support/Uuid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <cmath>
#include <limits>
#include <set>

namespace brimvale {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

TEST(Uuid, RandomIsVersionFourInCanonicalUpperCase)
{
    // Distinct ids make the set grow by one each round, so a repeat among the 100 shows up as a
    // smaller size at the end.
    std::set<Uuid> seen;
    for (int i = 0; i < 100; ++i) {
        const Uuid id = Uuid::random();
        const std::string text = id.text();
        ASSERT_EQ(text.size(), 36u);
        // MatchesRegex has to match the whole string. The fixed 4 is the version digit; 8, 9, A or
        // B are the digits whose top two bits are 10, the variant.
        EXPECT_THAT(text, ::testing::MatchesRegex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"));
        EXPECT_EQ(Uuid::parse(text), id);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Uuid, ParsesCanonicalTextInEitherCaseOnly)
{
    const auto upper = Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    ASSERT_TRUE(upper);
    EXPECT_EQ(Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"), upper);
    // The last row keeps 36 characters and four hyphens but groups them 7-5-4-4-12, so counting
    // alone would accept it.
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}",
                            "E621E1F8-C36C-495A-93FC-0C247A3E6E5", "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",
                            "E621E1F8-C36C-495A-93FC+0C247A3E6E5F", "E621E1F-8C36C-495A-93FC-0C247A3E6E5F"}) {
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    }
}

TEST(Timestamp, CountsSecondsFromTheStartOf2001Utc)
{
    EXPECT_DOUBLE_EQ(Timestamp::fromUnixSeconds(978307200.0).secondsSinceReferenceDate, 0.0);
    EXPECT_DOUBLE_EQ(Timestamp::fromUnixSeconds(978307260.5).secondsSinceReferenceDate, 60.5);
    EXPECT_DOUBLE_EQ((Timestamp{10} + 2.5) - Timestamp{10}, 2.5);
}

TEST(DurationFromSeconds, BadValuesCountAsZero)
{
    EXPECT_EQ(durationFromSeconds(0.16), 160ms);
    EXPECT_EQ(durationFromSeconds(1.35), 1350ms);
    for (double bad : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(durationFromSeconds(bad), Duration::zero()) << bad;
    }
    // 1e300 seconds is finite, so it must not fall under the zero rule above, yet it exceeds what
    // an integer tick count can hold.
    EXPECT_GT(durationFromSeconds(1e300), durationFromSeconds(1e9)) << "huge values are capped, not wrapped";
}

struct TrimCase {
    const char* name;
    std::string input;
    std::string expected;
    friend void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }
};

class Trimming : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trimming, RemovesWhiteSpaceAndLineBreaksAtBothEnds)
{
    EXPECT_EQ(trimmed(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Text, Trimming,
    ::testing::Values(TrimCase{"plain", "abc", "abc"}, TrimCase{"ascii_space_and_tabs", " \t abc \t\n", "abc"},
                      TrimCase{"every_line_break", "\n\v\f\r\u0085\u2028\u2029abc\r\n", "abc"},
                      TrimCase{"unicode_spaces", "\u00A0\u2003\u3000abc\u202F\u205F", "abc"},
                      TrimCase{"inner_space_stays", "  a  b  ", "a  b"}, TrimCase{"only_space", " \n\u3000", ""},
                      TrimCase{"zero_width_space_is_not_white_space", "\u200Babc", "\u200Babc"},
                      TrimCase{"invalid_utf8_is_kept", " \xFF abc \xC3", "\xFF abc \xC3"},
                      TrimCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The quick answer for ASCII is the Unicode property's, character for character.
TEST(Text, WhiteSpaceIsUnicodesWhiteSpaceForEveryAsciiCharacterAndBeyond)
{
    // The range runs just past U+3000, the highest code point with the White_Space property.
    for (char32_t c = 0; c < 0x3100; ++c)
        EXPECT_EQ(isWhiteSpaceOrNewline(c), static_cast<bool>(u_isUWhiteSpace(static_cast<UChar32>(c))))
            << static_cast<std::uint32_t>(c);
}

TEST(Text, SplitsAtEveryLineBreakAndDropsEmptyPieces)
{
    // The \r\n after "e" leaves an empty piece between its two characters, which is dropped, so
    // the pair acts as one break.
    EXPECT_THAT(nonEmptyLines("a\nb\vc\fd\re\r\nf\u0085g\u2028h\u2029i"),
                ElementsAre("a", "b", "c", "d", "e", "f", "g", "h", "i"));
    EXPECT_THAT(nonEmptyLines("\n\nShopping\nmilk\n\neggs\n"), ElementsAre("Shopping", "milk", "eggs"));
    EXPECT_THAT(nonEmptyLines(" \n  \nx"), ElementsAre(" ", "  ", "x")) << "pieces of spaces stay";
    EXPECT_THAT(nonEmptyLines("\r\n\r\n"), ElementsAre());
    EXPECT_THAT(nonEmptyLines("a\xFF\nb"), ElementsAre("a\xFF", "b"));
}

TEST(Base64, RoundTripsEveryLengthAndRejectsMalformedText)
{
    std::string bytes;
    for (int i = 0; i < 300; ++i) {
        // Encoding happens before the append, so lengths 0 to 299 are covered. As 37 is odd, i *
        // 37 takes each byte value once in 256 steps.
        EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
        bytes += static_cast<char>(i * 37);
    }
    EXPECT_EQ(base64Encode("Man"), "TWFu");
    EXPECT_EQ(base64Encode("Ma"), "TWE=");
    EXPECT_EQ(base64Encode("M"), "TQ==");
    // In turn: a short group, data after padding, a lone digit carrying only 6 bits, a trailing
    // line break, a foreign character, and padding before the end.
    for (const char* bad : {"TWF", "TW=u", "T===", "TWFu\n", "TW?u", "TQ==TQ=="}) {
        EXPECT_FALSE(base64Decode(bad)) << bad;
    }
}

} // namespace
} // namespace brimvale
