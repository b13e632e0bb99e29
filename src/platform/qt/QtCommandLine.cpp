#include "platform/qt/QtCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace brimvale {
namespace {

// The parser's own help text names the executable only once an application object exists, and
// this runs before there is one; the text is short enough to write out.
constexpr const char* helpText =
    "Usage: brimvale [options]\n"
    "A black island at the top centre of the screen that opens into media, calendar, camera mirror,\n"
    "file shelf, quick notes and clipboard history tabs. Move the pointer to the top edge of the\n"
    "screen above it, or press Alt+Super+Space, to open it.\n"
    "\n"
    "Options:\n"
    "  -t, --toggle   Open or close the island of the running Brimvale, and exit: bind it to a key\n"
    "                 in the desktop's keyboard settings where Alt+Super+Space cannot be had.\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n";

int usageError(const QString& message)
{
    std::fprintf(stderr, "brimvale: %s\nTry 'brimvale --help' for more information.\n", qPrintable(message));
    // 2, as command-line tools answer a usage error: a start that failed for another reason is 1.
    return 2;
}

} // namespace

CommandLineRequest answerCommandLine(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));

    QCommandLineParser parser;
    // "-version" is the long option written with one dash, not six short ones.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption toggle(QStringList{QStringLiteral("t"), QStringLiteral("toggle")});
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(toggle);

    if (!parser.parse(arguments)) return {usageError(parser.errorText())};
    if (!parser.positionalArguments().isEmpty())
        return {usageError(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().constFirst()))};
    if (parser.isSet(help)) {
        std::fputs(helpText, stdout);
        return {0};
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return {0};
    }
    return {.exitStatus = std::nullopt, .toggle = parser.isSet(toggle)};
}

} // namespace brimvale
