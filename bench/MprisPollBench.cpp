// What one poll of the MPRIS players costs, with two mpv players on the bus: the time and the
// number of D-Bus calls for reading both roles. Run it under scripts/with-test-peers.sh.
#include "platform/linux/mpris/MprisPlayerBackend.h"

#include "MpvPlayer.h"
#include "TempDir.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <benchmark/benchmark.h>

namespace brimvale {
namespace {

void mprisPollTwoPlayers(benchmark::State& state)
{
    testing::TempDir dir;
    testing::MpvPlayer playing(dir.path(), QStringLiteral("Playing One"), QStringLiteral("A"));
    testing::MpvPlayer paused(dir.path(), QStringLiteral("Paused One"), QStringLiteral("B"), /*paused=*/true);
    MprisPlayerBackend backend(QDBusConnection::sessionBus());
    if (!backend.readTrack(PlayerRole::music)) {
        state.SkipWithError("no MPRIS player answered");
        return;
    }
    const auto callsBefore = backend.callCount();
    for (auto _ : state) {
        auto music = backend.readTrack(PlayerRole::music);
        auto spotify = backend.readTrack(PlayerRole::spotify);
        benchmark::DoNotOptimize(music);
        benchmark::DoNotOptimize(spotify);
    }
    state.counters["dbus_calls_per_poll"] =
        static_cast<double>(backend.callCount() - callsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(mprisPollTwoPlayers)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
} // namespace brimvale

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
