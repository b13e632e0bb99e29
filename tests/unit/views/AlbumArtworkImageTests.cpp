/*
 * Checks how an artwork location decides what is drawn. One table settles which texts pass as http
 * or https addresses; a second feeds optional locations to the source and top layer choices, where
 * an address that fails that kind of check ends at the placeholder. The second table also pairs
 * each location with a loaded picture, which has to win. A last test pins the placeholder's
 * gradient colours in order.
 */
#include "views/AlbumArtworkImage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace brimvale {
namespace {

struct UrlCase {
    std::string name;
    // Also printed when a row fails, since the row's name alone doesn't show which characters were
    // judged.
    std::string text;
    bool valid;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }
};

class HttpUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(HttpUrl, Validity)
{
    EXPECT_EQ(isValidHttpUrl(GetParam().text), GetParam().valid) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HttpUrl,
    ::testing::Values(
        UrlCase{"SpotifyCover", "https://i.scdn.co/image/ab67616d0000b273e8b066f70c206551210d902b", true},
        UrlCase{"PlainHost", "http://example.com", true},
        UrlCase{"SchemeInCapitalsWithPortQueryAndFragment", "HTTP://Example.com:8080/a?b=c#d", true},
        UrlCase{"UserInformation", "https://user:pw@host/x", true},
        UrlCase{"Ipv6LiteralWithPort", "http://[::1]:8080/", true},
        UrlCase{"PercentEscapes", "https://host/a%20b", true}, UrlCase{"Empty", "", false},
        UrlCase{"SchemeOnly", "http", false}, UrlCase{"NoHost", "http://", false},
        UrlCase{"PathWithoutHost", "https:///path", false},
        UrlCase{"EmptyHostAfterUserInformation", "http://user@/x", false},
        UrlCase{"PortWithoutHost", "http://:80/", false}, UrlCase{"SingleSlash", "http:/host/x", false},
        UrlCase{"OtherScheme", "ftp://host/x", false}, UrlCase{"SchemeThatOnlyBeginsWithHttp", "httpx://host/x", false},
        UrlCase{"SpaceInHost", "http://exa mple.com", false}, UrlCase{"LineBreakInPath", "http://host/a\nb", false},
        UrlCase{"NonAsciiHost", "http://h\xc3\xb3st/", false}, UrlCase{"AngleBrackets", "http://host/<x>", false},
        UrlCase{"LettersInPort", "http://host:80a/", false}, UrlCase{"BrokenPercentEscape", "https://host/%zz", false},
        UrlCase{"TruncatedPercentEscape", "https://host/a%2", false},
        UrlCase{"UnclosedIpv6Literal", "http://[::1/", false}),
    [](const auto& info) { return info.param.name; });

struct LocationCase {
    std::string name;
    // Absent and empty are separate inputs with the same outcome: no source, and the placeholder
    // on top.
    std::optional<std::string> location;
    ArtworkSource source;
    // Expected only while no picture has loaded; the loaded case is the same for each row, so the
    // test body holds it.
    ArtworkTopLayer layerWithoutLoadedImage;

    // Failures name the row rather than dumping its bytes.
    friend void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }
};

class ArtworkLocation : public ::testing::TestWithParam<LocationCase> {};

TEST_P(ArtworkLocation, SourceAndTopLayer)
{
    const LocationCase& c = GetParam();
    EXPECT_EQ(artworkSource(c.location), c.source);
    EXPECT_EQ(artworkTopLayer(c.location, false), c.layerWithoutLoadedImage);
    // A picture that has arrived is shown, whatever the location says.
    EXPECT_EQ(artworkTopLayer(c.location, true), ArtworkTopLayer::loadedImage);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArtworkLocation,
    ::testing::Values(LocationCase{"AbsentShowsThePlaceholder", std::nullopt, ArtworkSource::none,
                                   ArtworkTopLayer::placeholder},
                      LocationCase{"EmptyShowsThePlaceholder", "", ArtworkSource::none, ArtworkTopLayer::placeholder},
                      LocationCase{"ExportedFileLoadsThroughTheCache", "/tmp/brimvale-art-abc.jpg",
                                   ArtworkSource::cache, ArtworkTopLayer::placeholder},
                      LocationCase{"DataUrlLoadsThroughTheCache", "data:image/png;base64,AAAA", ArtworkSource::cache,
                                   ArtworkTopLayer::placeholder},
                      LocationCase{"WebAddressLoadsAsAWebImage", "https://i.scdn.co/image/ab67", ArtworkSource::web,
                                   ArtworkTopLayer::webImage},
                      LocationCase{"BrokenWebAddressShowsThePlaceholder", "https://bad host/x", ArtworkSource::none,
                                   ArtworkTopLayer::placeholder},
                      // Begins with "http" but is no web address: not handed to the cache as a file either.
                      LocationCase{"FileNamedLikeAWebAddressShowsThePlaceholder", "httpdocs/cover.jpg",
                                   ArtworkSource::none, ArtworkTopLayer::placeholder}),
    [](const auto& info) { return info.param.name; });

TEST(ArtworkPlaceholder, GradientRunsTealIndigoPink)
{
    // Splits 0xRRGGBB into channels from 0 to 1 with full opacity: 0x30B0C7 gives 48/255, 176/255
    // and 199/255. Red needs no mask because the values used here have nothing above bit 23.
    const auto hex = [](int rgb) {
        return Color{(rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
    };
    EXPECT_EQ(ArtworkPlaceholder::gradient[0], hex(0x30B0C7));
    EXPECT_EQ(ArtworkPlaceholder::gradient[1], hex(0x5856D6));
    EXPECT_EQ(ArtworkPlaceholder::gradient[2], hex(0xFF2D55));
}

} // namespace
} // namespace brimvale
