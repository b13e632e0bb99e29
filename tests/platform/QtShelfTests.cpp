// The shelf tab's Qt pieces on real files: what a tile's drag carries, which icon a tile shows,
// and the tiles as a list kept by identity.
#include "platform/qt/QtFileIconProvider.h"
#include "platform/qt/QtShelfDrag.h"
#include "platform/qt/QtShelfListModel.h"

#include "RunUntil.h"
#include "TempDir.h"

#include <QIcon>
#include <QImage>
#include <QPersistentModelIndex>
#include <QUrl>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace brimvale {
namespace {

using testing::TempDir;

const QString suggestedName = QString::fromLatin1(QtShelfDrag::suggestedNameFormat);

ShelfItem itemAt(const std::filesystem::path& path)
{
    return ShelfItem(Url::fromFilePath(path.string()), Timestamp{0});
}

std::filesystem::path fileIn(const TempDir& dir, const std::string& name)
{
    std::ofstream(dir / name) << "%PDF-1.4\n";
    return dir / name;
}

struct DragCase {
    std::string name;
    std::string fileName;
    // The bytes of the uri-list after the folder's own URL.
    std::string uriTail;
    std::string suggested;
    friend void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }
};

class ShelfTileDragData : public ::testing::TestWithParam<DragCase> {};

TEST_P(ShelfTileDragData, CarriesTheFilesUrlAsItIsOnDiskAndTheSuggestedName)
{
    TempDir dir;
    const ShelfItem item = itemAt(fileIn(dir, GetParam().fileName));
    const auto data = QtShelfDrag::mimeData(item);

    const std::string folderUrl = Url::fromFilePath(dir.path().string()).text;
    EXPECT_EQ(data->data(QStringLiteral("text/uri-list")).toStdString(), folderUrl + GetParam().uriTail + "\r\n");
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_TRUE(data->urls().front().isLocalFile());
    EXPECT_EQ(data->data(suggestedName).toStdString(), GetParam().suggested);
}

INSTANTIATE_TEST_SUITE_P(Table, ShelfTileDragData,
                         ::testing::Values(DragCase{"PlainName", "Report.pdf", "/Report.pdf", "Report"},
                                           DragCase{"SpacesAndPercentSigns", "Q3 100% final.tar.gz",
                                                    "/Q3%20100%25%20final.tar.gz", "Q3 100% final.tar"},
                                           DragCase{"NameThatIsNotUtf8", "caf\xE9.pdf", "/caf%E9.pdf", "caf\xE9"},
                                           DragCase{"DotFile", ".profile", "/.profile", ".profile"}),
                         [](const auto& info) { return info.param.name; });

TEST(ShelfTileDrag, AFolderIsDraggedAsItsUrl)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "Photos 2026");
    const auto data = QtShelfDrag::mimeData(itemAt(dir / "Photos 2026"));
    ASSERT_EQ(data->urls().size(), 1);
    EXPECT_EQ(data->urls().front().toLocalFile().toStdString(), (dir / "Photos 2026").string());
    EXPECT_EQ(data->data(suggestedName), "Photos 2026");
}

TEST(ShelfTileDrag, AFileThatHasGoneGivesAnEmptyDragNamedAfterIt)
{
    TempDir dir;
    const ShelfItem item = itemAt(fileIn(dir, "Report.pdf"));
    std::filesystem::remove(dir / "Report.pdf");
    const auto data = QtShelfDrag::mimeData(item);
    EXPECT_FALSE(data->hasUrls());
    EXPECT_THAT(data->formats(), ::testing::ElementsAre(suggestedName));
    EXPECT_EQ(data->data(suggestedName), "Report");

    // A location no file of this machine has never reaches the drag either.
    EXPECT_FALSE(QtShelfDrag::mimeData(ShelfItem(Url{"file:///tmp%00/etc/passwd", ""}, Timestamp{0}))->hasUrls());
    EXPECT_FALSE(QtShelfDrag::mimeData(ShelfItem(Url{"file://server/etc/passwd", ""}, Timestamp{0}))->hasUrls());
}

// Every test picks its own icon theme: one where each icon is a square of its own colour, so the
// colour tells which icon was drawn. The theme the desktop had is put back afterwards.
class ShelfTileIcon : public ::testing::Test {
protected:
    ShelfTileIcon()
        : themeName_(QIcon::themeName())
        , searchPaths_(QIcon::themeSearchPaths())
    {
    }
    ~ShelfTileIcon() override
    {
        QIcon::setThemeSearchPaths(searchPaths_);
        QIcon::setThemeName(themeName_);
    }

    void useTheme(const std::vector<std::pair<std::string, QColor>>& icons)
    {
        const auto folder = themes_ / "brimvale-files";
        std::filesystem::create_directories(folder / "16x16" / "mimetypes");
        std::ofstream(folder / "index.theme") << "[Icon Theme]\nName=Brimvale Files\nDirectories=16x16/mimetypes\n\n"
                                                 "[16x16/mimetypes]\nSize=16\nType=Fixed\n";
        for (const auto& [name, colour] : icons) {
            QImage square(16, 16, QImage::Format_ARGB32);
            square.fill(colour);
            ASSERT_TRUE(square.save(QString::fromStdString((folder / "16x16/mimetypes" / (name + ".png")).string())));
        }
        QIcon::setThemeSearchPaths({QString::fromStdString(themes_.path().string())});
        QIcon::setThemeName(QStringLiteral("brimvale-files"));
    }

    // Asks for the tile's icon as Qt Quick does, by the URL the tile's row hands its Image once
    // the file's type is known.
    static QImage request(const Url& location, const QSize& requestedSize = QSize(32, 32))
    {
        const QUrl url =
            QtFileIconProvider::urlFor(QtFileIconProvider::namesFor(QtFileIconProvider::mimeType(location)));
        const QString id = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
        QtFileIconProvider provider;
        QSize reported;
        const QImage image = provider.requestImage(id, &reported, requestedSize);
        EXPECT_EQ(reported, image.size());
        return image.convertToFormat(QImage::Format_ARGB32);
    }

    static QColor centre(const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2); }

    TempDir files;

private:
    TempDir themes_;
    QString themeName_;
    QStringList searchPaths_;
};

const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 255, 0), orange(255, 128, 0);

TEST_F(ShelfTileIcon, IsTheThemesIconForTheFilesTypeThenForItsKindThenTheGenericOne)
{
    useTheme({{"application-pdf", red}, {"x-office-document", blue}, {"application-x-generic", green}});
    std::ofstream(files / "letter.odt") << "not really a document";
    // Bytes of no known kind.
    std::ofstream(files / "data") << std::string("\0\1\2\3\xFE\x80", 6) + std::string("\0\1\2\3\xFE\x80", 6);

    EXPECT_EQ(centre(request(Url::fromFilePath(fileIn(files, "Report.pdf").string()))), red);
    // No icon for its own type: the theme's icon for documents of every kind.
    EXPECT_EQ(centre(request(Url::fromFilePath((files / "letter.odt").string()))), blue);
    EXPECT_EQ(centre(request(Url::fromFilePath((files / "data").string()))), green);
    // Typed by its name, which Qt cannot spell.
    EXPECT_EQ(centre(request(Url::fromFilePath(fileIn(files, "caf\xE9.pdf").string()))), red);
    // The icon is as large as the Image asks.
    EXPECT_EQ(request(Url::fromFilePath((files / "Report.pdf").string()), QSize(48, 48)).size(), QSize(48, 48));
}

TEST_F(ShelfTileIcon, OfAFileThatHasGoneIsTheGenericOne)
{
    useTheme({{"application-pdf", red}, {"application-x-generic", green}});
    const Url report = Url::fromFilePath(fileIn(files, "Report.pdf").string());
    std::filesystem::remove(files / "Report.pdf");
    EXPECT_EQ(centre(request(report)), green);
    EXPECT_EQ(centre(request(Url{"file://server/Report.pdf", ""})), green);
}

TEST_F(ShelfTileIcon, OfAFolderIsTheThemesFolder)
{
    useTheme({{"inode-directory", orange}, {"application-x-generic", green}});
    std::filesystem::create_directory(files / "Projects");
    EXPECT_EQ(centre(request(Url::fromFilePath((files / "Projects").string()))), orange);
}

TEST_F(ShelfTileIcon, IsOurGenericDocumentWithoutAnIconTheme)
{
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QString());
    const QImage image = request(Url::fromFilePath(fileIn(files, "Report.pdf").string()));
    // Our outline of a page: white strokes with room around and inside them.
    int white = 0, clear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            white += pixel.alpha() == 255 && pixel.rgb() == qRgb(255, 255, 255);
            clear += pixel.alpha() == 0;
        }
    EXPECT_GT(white, 32 * 32 / 20);
    EXPECT_GT(clear, 32 * 32 / 3);
}

// A pipe on the shelf is typed without being opened: a read would wait for a writer forever.
TEST_F(ShelfTileIcon, OfAPipeComesWithoutWaitingForAWriter)
{
    useTheme({});
    ASSERT_EQ(::mkfifo((files / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(QtFileIconProvider::mimeType(Url::fromFilePath((files / "pipe").string())).name(), "inode/fifo");
}

TEST(ShelfTiles, ShowEachItemsNameIconAndRemoveNameAndKeepTheirRowsWhenOthersGo)
{
    const ShelfItem a(Url::fromFilePath("/tmp/a.txt"), Timestamp{0});
    const ShelfItem b(Url::fromFilePath("/tmp/caf\xE9 two\nlines.txt"), Timestamp{0});
    const ShelfItem c(Url::fromFilePath("/tmp/c.txt"), Timestamp{0});
    QtShelfListModel tiles;
    int counts = 0, removed = 0, inserted = 0;
    QObject::connect(&tiles, &QtKeyedListModel::countChanged, [&] { ++counts; });
    QObject::connect(&tiles, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    QObject::connect(&tiles, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    tiles.update({c, b, a});
    ASSERT_EQ(tiles.count(), 3);
    EXPECT_EQ(counts, 1);

    const auto role = [&](int row, const char* name) {
        return tiles.data(tiles.index(row), tiles.roleNames().key(name));
    };
    EXPECT_EQ(role(1, "itemId").toString().toStdString(), b.id.text());
    EXPECT_EQ(role(1, "name").toString(), QStringLiteral("caf\uFFFD two\uFFFDlines.txt"));
    EXPECT_EQ(role(1, "removeName").toString(), QStringLiteral("Remove caf\uFFFD two\uFFFDlines.txt"));
    // Each icon once its file's type has been looked up, off this thread.
    const QUrl textIcon = QtFileIconProvider::urlFor(QtFileIconProvider::namesFor(QtFileIconProvider::mimeType(b.url)));
    runUntil([&] {
        return role(0, "icon").toUrl() == textIcon && role(1, "icon").toUrl() == textIcon &&
               role(2, "icon").toUrl() == textIcon;
    });

    // Taking b off removes its row only; the tiles of a and c are the same rows as before.
    const QPersistentModelIndex tileA = tiles.index(2), tileC = tiles.index(0);
    inserted = 0;
    tiles.update({c, a});
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(tileC.row(), 0);
    EXPECT_EQ(tileA.row(), 1);
}

} // namespace
} // namespace brimvale
