// The clipboard history's cost per second when nothing was copied (the common case: it must
// stay under a microsecond and allocate nothing), and the cost of recording a very large text.
#include "model/DefaultsStore.h"
#include "services/ClipboardHistoryService.h"
#include "support/ManualScheduler.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>

namespace brimvale {
namespace {

// Keeps the service's timer task so that a benchmark can run one tick by hand, without the cost
// of any real timer around it.
class CapturingQueue final : public Executor {
public:
    void post(Task task) override { task(); }
    TaskHandle postAfter(Duration, Task task) override
    {
        task();
        return {};
    }
    TaskHandle repeatEvery(Duration, Task task) override
    {
        tick = std::move(task);
        return TaskHandle(newCancelFlag());
    }

    Task tick;
};

class BenchPasteboard final : public NullPasteboard {
public:
    std::int64_t changeCount() const override { return count; }
    std::optional<SharedText> plainText() const override { return content; }
    void copy(const SharedText& text)
    {
        content = text;
        ++count;
    }

    SharedText content;
    std::int64_t count = 0;
};

struct History {
    ManualScheduler clock;
    InMemoryDefaultsStore defaults;
    CapturingQueue queue;
    std::shared_ptr<BenchPasteboard> pasteboard = std::make_shared<BenchPasteboard>();
    std::shared_ptr<ClipboardHistoryService> service =
        std::make_shared<ClipboardHistoryService>(pasteboard, defaults, queue, clock);
    // The island's copy of the list, as the view model keeps one.
    Published<std::vector<ClipboardEntry>> mirror{{}};

    History()
    {
        service->start();
        mirror.assignFrom(service->entries());
    }
};

// A tick with the clipboard unchanged and a full history of fifteen entries, none expired.
void unchangedPoll(benchmark::State& state)
{
    History history;
    std::vector<std::string> texts;
    for (int i = 0; i < 15; ++i)
        texts.push_back("copied text number " + std::to_string(i));
    for (const auto& text : texts) {
        history.pasteboard->copy(text);
        history.queue.tick();
    }
    if (history.service->entries().get().size() != 15) state.SkipWithError("history not filled");

    const auto allocationsBefore = bench::allocationCount();
    for (auto _ : state)
        history.queue.tick();
    const auto allocations = bench::allocationCount() - allocationsBefore;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("an unchanged poll allocated");
}
BENCHMARK(unchangedPoll)->Repetitions(10)->ReportAggregatesOnly(true);

// A tick that records a text of state.range(0) MiB into an empty history (entriesBefore 0), or
// into a full one of fifteen such texts, of which one then goes at every tick (entriesBefore 15).
void recordVeryLargeText(benchmark::State& state)
{
    const auto bytes = static_cast<std::size_t>(state.range(0)) * 1024 * 1024;
    History history;
    std::vector<SharedText> texts;
    for (char c : {'a', 'b'})
        texts.emplace_back(std::string(bytes, c));
    std::size_t next = 0;
    for (std::int64_t i = 0; i < state.range(1); ++i) {
        history.pasteboard->copy(texts[next++ % 2]);
        history.queue.tick();
    }
    for (auto _ : state) {
        if (state.range(1) == 0) {
            state.PauseTiming();
            history.service->clear();
            state.ResumeTiming();
        }
        history.pasteboard->copy(texts[next++ % 2]);
        history.queue.tick();
    }
    state.counters["entries"] = static_cast<double>(history.service->entries().get().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(recordVeryLargeText)
    ->ArgsProduct({{1, 16}, {0, 15}})
    ->ArgNames({"MiB", "entriesBefore"})
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

// One line of /proc/self/status ("VmHWM", "VmRSS") in kibibytes.
double statusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    return 0;
}

// What a full history of fifteen one-megabyte texts holds, with the island's copy of the list
// beside the service's: the growth of the peak and of the resident memory over the run. Every
// text is read fresh from the clipboard, as the real one hands out a new text per read.
void fifteenMegabyteEntries(benchmark::State& state)
{
    const std::size_t bytes = 1024 * 1024;
    for (auto _ : state) {
        state.PauseTiming();
        const double peakBefore = statusKiB("VmHWM");
        const double residentBefore = statusKiB("VmRSS");
        state.ResumeTiming();
        {
            History history;
            for (int i = 0; i < 15; ++i) {
                const std::string text(bytes, static_cast<char>('a' + i));
                history.pasteboard->copy(text);
                history.queue.tick();
            }
            if (history.mirror.get().size() != 15) state.SkipWithError("history not filled");
            state.counters["heldMiB"] = (statusKiB("VmRSS") - residentBefore) / 1024;
        }
        state.counters["peakMiB"] = (statusKiB("VmHWM") - peakBefore) / 1024;
    }
}
// One run: the peak of a process only grows, so a second run would show nothing.
BENCHMARK(fifteenMegabyteEntries)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brimvale

BENCHMARK_MAIN();
