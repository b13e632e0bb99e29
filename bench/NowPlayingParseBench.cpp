// Cost of turning one eight-field player result into a track.
#include "media/NowPlayingParser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace brimvale {
namespace {

void parseEightFields(benchmark::State& state)
{
    const std::string output =
        "Night Drive (Extended Mix)\nLow Tide & The Harbour Lights\nCoastal Roads\nSpotify\ntrue\n"
        "https://i.scdn.co/image/ab67616d0000b273d0a5a1b2c3\n83.25\n241.733";
    for (auto _ : state) {
        auto track = NowPlayingParser::parse(output);
        benchmark::DoNotOptimize(track);
    }
}
BENCHMARK(parseEightFields);

} // namespace
} // namespace brimvale

BENCHMARK_MAIN();
