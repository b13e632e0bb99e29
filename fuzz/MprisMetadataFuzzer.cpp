// Builds an MPRIS metadata map from arbitrary bytes (the usual keys, and others, holding values of
// every kind a player might send) and maps it to a track, checking what must hold for any player:
// no crash, valid UTF-8 texts, and a finite duration.
#include "platform/linux/mpris/MprisPlayerBackend.h"
#include "support/Text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Traps in release builds too, where an assert would vanish, so a broken rule ends the run as a
// crash.
void require(bool condition)
{
    if (!condition) __builtin_trap();
}

QString text(FuzzedDataProvider& input)
{
    const std::string bytes = input.ConsumeRandomLengthString(200);
    // Invalid UTF-8 becomes replacement characters here; a NUL in the middle survives because the
    // length is passed.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Lists and maps recurse with depth + 1 and stay empty from depth 3 on. From a call with 0, a list
// can hold a list that holds a map, and a container inside that map is empty.
QVariant value(FuzzedDataProvider& input, int depth)
{
    // Gives 0 once the input is used up, so a short input ends in empty texts instead of deeper
    // nesting.
    switch (input.ConsumeIntegralInRange(0, 9)) {
    case 0: return text(input);
    case 1: {
        QStringList list;
        for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n)
            list << text(input);
        return list;
    }
    case 2: return QVariant::fromValue(input.ConsumeIntegral<qint64>());
    case 3: return QVariant::fromValue(input.ConsumeIntegral<quint64>());
    // Covers finite doubles only, up to the largest; NaN and infinity do not come from this kind.
    case 4: return input.ConsumeFloatingPoint<double>();
    case 5: return input.ConsumeBool();
    case 6: return QVariant::fromValue(QDBusObjectPath(text(input)));
    case 7: return QByteArray::fromStdString(input.ConsumeRandomLengthString(200));
    case 8: {
        QVariantList list;
        if (depth < 3) {
            for (int n = input.ConsumeIntegralInRange(0, 3); n > 0; --n)
                list << value(input, depth + 1);
        }
        return list;
    }
    default: {
        QVariantMap map;
        if (depth < 3) map.insert(text(input), value(input, depth + 1));
        return map;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brimvale;
    // The empty last entry means a key drawn from the input, so names outside the usual seven
    // occur too.
    static const std::array<QString, 8> keys{QStringLiteral("xesam:title"),  QStringLiteral("xesam:artist"),
                                             QStringLiteral("xesam:album"),  QStringLiteral("mpris:artUrl"),
                                             QStringLiteral("mpris:length"), QStringLiteral("mpris:trackid"),
                                             QStringLiteral("xesam:url"),    QString()};
    // The order of the draws below decides what a saved input means; changing it gives existing
    // corpus files other content. An empty input gives a paused player with no position or
    // metadata set here, mapped as spotify.
    FuzzedDataProvider input(data, size);

    MprisPlayerBackend::Player player;
    player.service = QStringLiteral("org.mpris.MediaPlayer2.fuzz");
    player.status = input.ConsumeBool() ? QStringLiteral("Playing") : QStringLiteral("Paused");
    if (input.ConsumeBool()) player.position = input.ConsumeFloatingPoint<double>();
    // Stops at the end of the input, since further entries would hold nothing but empty values.
    for (int n = input.ConsumeIntegralInRange(0, 10); n > 0 && input.remaining_bytes() > 0; --n) {
        QString key = keys[input.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
        if (key.isEmpty()) key = text(input);
        player.metadata.insert(key, value(input, 0));
    }

    const MediaTrack track =
        MprisPlayerBackend::trackFrom(player, input.ConsumeBool() ? PlayerRole::music : PlayerRole::spotify);
    require(isValidUtf8(track.title) && isValidUtf8(track.artist) && isValidUtf8(track.album));
    if (track.artworkLocation) require(!track.artworkLocation->empty() && isValidUtf8(*track.artworkLocation));
    require(std::isfinite(track.duration));
    return 0;
}
