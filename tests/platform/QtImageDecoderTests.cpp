/*
 * Writes small images and awkward paths into a temporary folder, then checks what the decoder
 * returns for each. A decodable picture must come back with the right dimensions, and anything
 * else must come back as null. The same picture goes through both entry points, decodeFile for
 * paths and decodeBytes for memory, so the two are held to the same results.
 */
#include "platform/qt/QtImageDecoder.h"

#include "TempDir.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace brimvale {
namespace {

TEST(QtImageDecoder, ReadsCoversByContentWhateverTheirNameAndRejectsTheRest)
{
    testing::TempDir dir;
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const auto pngNamedJpg = (dir / "brimvale-art-1.jpg").string();
    ASSERT_TRUE(picture.save(QString::fromStdString(pngNamedJpg), "PNG"));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // decoder opens the file.
    std::ofstream(dir / "broken.jpg") << "not an image";

    QtImageDecoder decoder;
    const auto decoded = decoder.decodeFile(pngNamedJpg);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->height(), 2);
    EXPECT_EQ(decoder.decodeFile((dir / "broken.jpg").string()), nullptr);
    EXPECT_EQ(decoder.decodeFile((dir / "missing.jpg").string()), nullptr);
    // What never ends or is no file at all gives no image, at once.
    ASSERT_EQ(mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
    // Nobody opens the pipe for writing, so a decoder that simply opened and read it would hang
    // here instead of failing.
    for (const std::string& path : {(dir / "pipe.jpg").string(), std::string("/dev/zero"), dir.path().string()}) {
        EXPECT_EQ(decoder.decodeFile(path), nullptr) << path;
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    picture.save(&buffer, "JPEG");
    const auto fromBytes =
        decoder.decodeBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(fromBytes->width(), 3);
    EXPECT_EQ(decoder.decodeBytes("garbage"), nullptr);
}

// A large cover, wide or tall, from a file or from bytes: decoded no larger than the views need,
// in its own proportions, and its pixels no more than that takes.
TEST(QtImageDecoder, DecodesALargeCoverNoLargerThanTheViewsNeed)
{
    testing::TempDir dir;
    QtImageDecoder decoder;
    // A square, a wide and a tall picture, so that each side in turn is the one that sets the
    // scale.
    for (const QSize size : {QSize(3000, 3000), QSize(3000, 1500), QSize(600, 1200)}) {
        SCOPED_TRACE(size.width());
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const auto path = (dir / "cover.jpg").string();
        ASSERT_TRUE(picture.save(QString::fromStdString(path), "JPEG"));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        picture.save(&buffer, "PNG");
        for (const auto& decoded :
             {decoder.decodeFile(path),
              decoder.decodeBytes(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))}) {
            ASSERT_NE(decoded, nullptr);
            // The longer side becomes maxSide and the other follows: 3000x1500 gives maxSide by
            // half of it, 600x1200 the reverse.
            const QSize expected = size.scaled(QtImageDecoder::maxSide, QtImageDecoder::maxSide, Qt::KeepAspectRatio);
            // One pixel of slack allows for rounding of the scaled side.
            EXPECT_NEAR(decoded->width(), expected.width(), 1);
            EXPECT_NEAR(decoded->height(), expected.height(), 1);
            EXPECT_LE(decoded->byteCount(), std::size_t(4) * QtImageDecoder::maxSide * QtImageDecoder::maxSide);
        }
    }
}

} // namespace
} // namespace brimvale
