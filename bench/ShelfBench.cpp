// What one drop of many files on the shelf costs, with the island's copy of the list subscribed:
// every insertion is published, so the cost grows with the number of files dropped although the
// shelf keeps only twelve.
#include "services/TemporaryShelfService.h"
#include "support/ManualScheduler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace brimvale {
namespace {

void dropFiles(benchmark::State& state)
{
    std::vector<Url> urls;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        urls.push_back(Url::fromFilePath("/home/user/Pictures/Holiday 2026/photo " + std::to_string(i) + ".jpg"));
    }
    ManualScheduler clock;
    for (auto _ : state) {
        TemporaryShelfService shelf(clock);
        Published<std::vector<ShelfItem>> mirror{{}};
        mirror.assignFrom(shelf.items());
        shelf.add(urls);
        benchmark::DoNotOptimize(mirror.get().size());
    }
}
BENCHMARK(dropFiles)->ArgName("files")->Arg(12)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brimvale

BENCHMARK_MAIN();
