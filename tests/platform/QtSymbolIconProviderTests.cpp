/*
 * Draws symbols through QtSymbolIconProvider and judges the pictures pixel by pixel, with no
 * stored reference images. A test builds a source string, `request` turns it into the id a
 * provider receives and returns the image, and the fixture's helpers reduce that image to counts,
 * a coverage ratio or the first wrongly coloured pixel. The parameterised suites vary the symbol,
 * the colour query, the requested size and names that must draw nothing. The icon theme is
 * process-wide state, so the fixture saves it before a test and restores it afterwards. The last
 * test changes that theme itself and compares pictures taken before and after.
 */
#include "platform/qt/QtSymbolIconProvider.h"

#include "TempDir.h"
#include "views/SymbolIcons.h"

#include <QIcon>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

// Every test picks its own icon theme; the one the desktop had is put back afterwards.
class SymbolIconTest : public ::testing::Test {
protected:
    // Both settings are read in the initialiser list, before the body replaces the theme name;
    // read any later, the destructor would put back "no-such-theme".
    SymbolIconTest()
        : themeName_(QIcon::themeName())
        , searchPaths_(QIcon::themeSearchPaths())
    {
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
    }
    ~SymbolIconTest() override
    {
        // The search paths go back first, so that the restored name is looked up in the folders it
        // belongs to.
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(themeName_);
    }

    // Asks for "image://symbol/<source>" with the id Qt Quick hands a provider, and answers in
    // straight (not premultiplied) ARGB, so a pixel's colour reads the same at any coverage.
    static QImage request(const QString& source, const QSize& requestedSize)
    {
        // The source is joined on as text and parsed as a whole, so a bare # in it begins the
        // URL's fragment, as it would in a real source string.
        const QUrl url(QStringLiteral("image://symbol/") + source);
        const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
        QtSymbolIconProvider provider;
        // Starts as the invalid size (-1, -1), which no image has, so a provider that forgets to
        // fill it in fails the comparison below.
        QSize reported;
        const QImage image = provider.requestImage(id, &reported, requestedSize);
        EXPECT_EQ(reported, image.size()) << id.toStdString();
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    // Matches the alpha exactly: 0 counts untouched pixels, 255 fully covered ones, and
    // anti-aliased edges fall in neither count.
    static int countPixels(const QImage& image, int alpha)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) == alpha;
        return count;
    }

    // How much of the image the glyph covers, 0 to 1, counting its anti-aliased edges in part.
    static double coverage(const QImage& image)
    {
        // Summed as double, so the divisions keep their fraction: 36 opaque pixels in a 12 × 12
        // image give 36 × 255 / 255 / 144 = 0.25. An empty image gives NaN, which fails any "at
        // least" check.
        double sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qAlpha(image.pixel(x, y));
        return sum / 255 / (image.width() * image.height());
    }

    // The first fully covered pixel that is not `color`, or an empty string when there is none.
    static std::string strayOpaquePixel(const QImage& image, const QColor& color)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // rgba() includes the colour's own alpha, so `color` has to be opaque; with a
                // translucent one every solid pixel would count as stray.
                if (qAlpha(pixel) == 255 && pixel != color.rgba())
                    return "(" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                           QColor::fromRgba(pixel).name(QColor::HexArgb).toStdString();
            }
        return {};
    }

private:
    QString themeName_;
    QStringList searchPaths_;
};

class BundledSymbol : public SymbolIconTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(BundledSymbol, IsAGlyphInTheAskedColourAtTheAskedSize)
{
    // Built from pointer and length, because a string_view need not end in a null character.
    const QString symbol = QString::fromUtf8(GetParam().data(), GetParam().size());

    const QColor orange(0xff, 0x80, 0x00);
    for (const int side : {12, 18, 48}) {
        SCOPED_TRACE(side);
        const QImage image = request(symbol + "?color=%23ff8000", QSize(side, side));
        ASSERT_EQ(image.size(), QSize(side, side));
        // Even the thinnest of our glyphs covers a tenth of its square and none fills it: a blank
        // or a solid square means the drawing was lost.
        EXPECT_GE(coverage(image), 0.1);
        // At least a quarter of the pixels stay clear: 36 of 144 at side 12, 576 of 2304 at side
        // 48.
        EXPECT_GE(countPixels(image, 0), side * side / 4);
        // Without a solid pixel the colour check below would pass having compared nothing.
        EXPECT_GT(countPixels(image, 255), 0);
        EXPECT_EQ(strayOpaquePixel(image, orange), "");
    }
}

INSTANTIATE_TEST_SUITE_P(EverySymbolTheIslandDraws, BundledSymbol, ::testing::ValuesIn(drawnSymbols),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "play.fill" becomes "play_fill". Two symbols differing
                             // only in dot and underscore would clash.
                             std::string name(info.param);
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

struct ColourCase {
    const char* name;
    const char* query;
    QColor expected;
    // GoogleTest finds this by argument-dependent lookup and shows the row's name in failures
    // instead of its bytes.
    friend void PrintTo(const ColourCase& row, std::ostream* out) { *out << row.name; }
};

class SymbolColour : public SymbolIconTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(SymbolColour, PaintsTheSameGlyphInTheColourTheQueryNames)
{
    // The untinted picture serves as the mask: its alpha says how far each pixel of the tinted one
    // should be covered.
    const QImage white = request(QStringLiteral("music.note"), QSize(32, 32));
    const QImage tinted = request(QStringLiteral("music.note") + GetParam().query, QSize(32, 32));
    const QColor expected = GetParam().expected;
    ASSERT_EQ(tinted.size(), white.size());
    ASSERT_GT(countPixels(white, 255), 0);
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x) {
            // With alpha 0x80 (128), a solid pixel must come out at 255 × 128 / 255 = 128 and one
            // of alpha 100 at 50. The integer division truncates, hence the tolerance of one.
            const QRgb shape = white.pixel(x, y);
            const QRgb pixel = tinted.pixel(x, y);
            // The same coverage, scaled by the colour's own opacity ...
            ASSERT_NEAR(qAlpha(pixel), qAlpha(shape) * expected.alpha() / 255, 1) << x << "," << y;
            // ... and wherever the glyph is solid, exactly that colour.
            if (qAlpha(shape) != 255) continue;
            ASSERT_NEAR(qRed(pixel), expected.red(), 1) << x << "," << y;
            ASSERT_NEAR(qGreen(pixel), expected.green(), 1) << x << "," << y;
            ASSERT_NEAR(qBlue(pixel), expected.blue(), 1) << x << "," << y;
        }
}

// In "?color=%2380ff0000" the alpha comes first, as #AARRGGBB, while QColor's constructor takes it
// last. A missing and an unreadable colour both have to end as white.
INSTANTIATE_TEST_SUITE_P(
    Queries, SymbolColour,
    ::testing::Values(ColourCase{"NoQueryIsWhite", "", QColor(Qt::white)},
                      ColourCase{"PercentEncodedHash", "?color=%23336699", QColor(0x33, 0x66, 0x99)},
                      ColourCase{"PlainHashAsAFragment", "?color=#336699", QColor(0x33, 0x66, 0x99)},
                      ColourCase{"SvgColourName", "?color=teal", QColor(0x00, 0x80, 0x80)},
                      ColourCase{"AmongOtherKeys", "?weight=bold&color=%23336699", QColor(0x33, 0x66, 0x99)},
                      ColourCase{"TranslucentColour", "?color=%2380ff0000", QColor(0xff, 0x00, 0x00, 0x80)},
                      ColourCase{"UnreadableColourIsWhite", "?color=nonsense", QColor(Qt::white)}),
    [](const auto& info) { return std::string(info.param.name); });

struct SizeCase {
    const char* name;
    QSize requested;
    QSize expected;
    friend void PrintTo(const SizeCase& row, std::ostream* out) { *out << row.name; }
};

class SymbolSize : public SymbolIconTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SymbolSize, FollowsTheSourceSizeAndCentresTheGlyph)
{
    const QImage image = request(QStringLiteral("pause.fill"), GetParam().requested);
    ASSERT_EQ(image.size(), GetParam().expected);
    const int side = std::min(image.width(), image.height());
    // For 40 × 20 the side is 20 and the copy starts at (10, 0). The 800 - 400 = 400 pixels
    // outside it are added as if clear, so the sums agree only if they really are.
    const QImage square = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    // Everything drawn lies in the centred square, which holds the glyph undistorted.
    EXPECT_EQ(countPixels(square, 0) + image.width() * image.height() - side * side, countPixels(image, 0));
    EXPECT_GE(coverage(square), 0.1);
}

// A dimension of zero or less counts as not given, and the other then serves for both; QSize() is
// (-1, -1). Unbounded, the last request would need 40 GB at four bytes a pixel.
INSTANTIATE_TEST_SUITE_P(SourceSizes, SymbolSize,
                         ::testing::Values(SizeCase{"NoneIsTwentyFour", QSize(), QSize(24, 24)},
                                           SizeCase{"ZeroIsTwentyFour", QSize(0, 0), QSize(24, 24)},
                                           SizeCase{"WidthOnlyIsSquare", QSize(28, 0), QSize(28, 28)},
                                           SizeCase{"HeightOnlyIsSquare", QSize(-1, 20), QSize(20, 20)},
                                           SizeCase{"WideKeepsTheGlyphSquare", QSize(40, 20), QSize(40, 20)},
                                           SizeCase{"TallKeepsTheGlyphSquare", QSize(16, 36), QSize(16, 36)},
                                           SizeCase{"HugeIsBounded", QSize(100000, 100000), QSize(1024, 1024)}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnknownCase {
    const char* name;
    const char* symbol;
    // Prints the symbol in quotes, so that the empty one is still visible in a failure.
    friend void PrintTo(const UnknownCase& row, std::ostream* out) { *out << '"' << row.symbol << '"'; }
};

class UnknownSymbol : public SymbolIconTest, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownSymbol, IsATransparentImageOfTheAskedSize)
{
    const QImage image = request(QString::fromUtf8(GetParam().symbol) + "?color=%23ffffff", QSize(20, 14));
    ASSERT_EQ(image.size(), QSize(20, 14));
    EXPECT_EQ(countPixels(image, 0), 20 * 14);
}

// QUrl keeps ".." segments unless told to normalise them, so these paths reach the provider as
// written.
INSTANTIATE_TEST_SUITE_P(Names, UnknownSymbol,
                         ::testing::Values(UnknownCase{"NotInTheTable", "no.such.symbol"}, UnknownCase{"Empty", ""},
                                           // The application icon is bundled too, but is no symbol.
                                           UnknownCase{"TheApplicationIcon", "brimvale"},
                                           UnknownCase{"AFolderUp", "../icons/brimvale"},
                                           UnknownCase{"APathThroughAKnownName", "play.fill/../play.fill"},
                                           UnknownCase{"TheFileName", "play.fill.svg"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A desktop whose icon theme has icons of the same meaning, as GNOME's and KDE's have: the
// glyphs stay ours, the same as on a bare window manager without any theme.
TEST_F(SymbolIconTest, DrawsOurGlyphsWhateverTheDesktopIconTheme)
{
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
    std::vector<QImage> bare;
    for (const auto symbol : drawnSymbols)
        bare.push_back(request(QString::fromUtf8(symbol.data(), symbol.size()), QSize(16, 16)));

    testing::TempDir themes;
    const auto folder = themes / "brimvale-test";
    std::filesystem::create_directories(folder / "16x16" / "actions");
    // The unnamed stream closes at the end of this statement, so the index is on disk before Qt
    // looks for the theme.
    std::ofstream(folder / "index.theme") << "[Icon Theme]\nName=Brimvale Test\nDirectories=16x16/actions\n\n"
                                             "[16x16/actions]\nSize=16\nType=Fixed\n";
    // A solid red square resembles none of the glyphs, so one theme icon slipping in would break
    // the equality below.
    QImage solid(16, 16, QImage::Format_ARGB32);
    solid.fill(Qt::red);
    for (const char* name : {"media-playback-start", "x-office-calendar", "camera-web", "preferences-system"})
        ASSERT_TRUE(solid.save(QString::fromStdString((folder / "16x16/actions" / (std::string(name) + ".png")).string())));
    QIcon::setThemeSearchPaths({QString::fromStdString(themes.path().string())});
    QIcon::setThemeName(QStringLiteral("brimvale-test"));
    // Proves that the theme is really found; otherwise the loop would compare two runs without it
    // and pass for nothing.
    ASSERT_TRUE(QIcon::hasThemeIcon(QStringLiteral("media-playback-start")));

    for (std::size_t i = 0; i < drawnSymbols.size(); ++i) {
        const QImage themed = request(QString::fromUtf8(drawnSymbols[i].data(), drawnSymbols[i].size()), QSize(16, 16));
        EXPECT_EQ(themed, bare[i]) << drawnSymbols[i];
        // Two blank pictures would be equal too, so the coverage is checked as well.
        EXPECT_GE(coverage(themed), 0.1) << drawnSymbols[i];
    }
}

} // namespace
} // namespace brimvale
