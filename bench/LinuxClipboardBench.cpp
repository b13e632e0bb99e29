// What reading a very large text from another program's clipboard costs on X11: from the copy
// until the text has been read on the reader's thread and handed to the main thread, which a poll
// then only picks up. Needs a display (run it under scripts/with-test-peers.sh) and xclip.
#include "platform/linux/qt/QtClipboardPasteboard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace brimvale {
namespace {

// Makes xclip own the clipboard with `bytes` bytes of text; it serves every read until replaced.
bool copyWithXclip(std::size_t bytes)
{
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.start("xclip", {"-selection", "clipboard", "-i"});
    if (!xclip.waitForStarted()) return false;
    QByteArray text;
    text.reserve(static_cast<qsizetype>(bytes));
    for (int i = 0; static_cast<std::size_t>(text.size()) < bytes; ++i)
        text += "line " + QByteArray::number(i) + '\n';
    xclip.write(text);
    xclip.closeWriteChannel();
    return xclip.waitForFinished() && xclip.exitCode() == 0;
}

void readLargeText(benchmark::State& state)
{
    const auto bytes = static_cast<std::size_t>(state.range(0)) * 1024 * 1024;
    NullLog log;
    QtClipboardPasteboard pasteboard(log);
    for (auto _ : state) {
        state.PauseTiming();
        const auto before = pasteboard.changeCount();
        if (!copyWithXclip(bytes)) {
            state.SkipWithError("xclip could not copy");
            return;
        }
        state.ResumeTiming();
        while (pasteboard.changeCount() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const auto text = pasteboard.plainText();
        if (!text || text->size() < bytes) state.SkipWithError("the text did not arrive whole");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(readLargeText)->ArgName("MiB")->Arg(1)->Arg(7)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brimvale

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
