// The autostart entry on the real filesystem, in a temporary folder, and its Exec line read back
// by the Desktop Entry rules.
#include "FileText.h"
#include "RecordingLog.h"
#include "TempDir.h"
#include "app/LoginItemService.h"
#include "platform/linux/JsonFileDefaultsStore.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "support/ManualScheduler.h"

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::readText;
using testing::RecordingLog;
using ::testing::StartsWith;
using testing::TempDir;
using testing::writeText;

// The order of a directory_iterator is unspecified, so a folder with several entries would need an
// order-blind comparison.
std::vector<std::string> namesIn(const std::filesystem::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    return names;
}

struct ExecCase {
    const char* name;
    const char* program;
    const char* written; // the Exec value as it stands in the file
    friend void PrintTo(const ExecCase& c, std::ostream* out) { *out << c.name; }
};

class ExecLine : public ::testing::TestWithParam<ExecCase> {};

// Each row is checked both ways, since an error made alike in writing and reading would survive a
// round trip alone.
TEST_P(ExecLine, IsQuotedByTheDesktopEntryRulesAndReadsBackAsTheProgram)
{
    const auto& c = GetParam();
    EXPECT_EQ(XdgAutostartLoginItem::execValue(c.program), c.written);
    EXPECT_EQ(XdgAutostartLoginItem::programOf(c.written), c.program);
}

// Two layers of escaping apply. Inside quotes a " becomes \", and the file's string rules then
// double that backslash, giving \\". A newline needs only the second layer and becomes \n with one
// backslash. A % is doubled but does not by itself call for quotes.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecLine,
    ::testing::Values(
        ExecCase{"PlainPathStaysBare", "/usr/bin/brimvale", "/usr/bin/brimvale"},
        ExecCase{"SpaceIsQuoted", "/opt/My Apps/brimvale", R"("/opt/My Apps/brimvale")"},
        ExecCase{"DoubleQuoteIsEscapedInsideQuotes", R"(/opt/say "hi"/brimvale)", R"("/opt/say \\"hi\\"/brimvale")"},
        ExecCase{"SingleQuoteIsQuoted", "/opt/it's/brimvale", R"("/opt/it's/brimvale")"},
        // One backslash: escaped for the quoting, and both escaped again for the file's strings.
        ExecCase{"BackslashBecomesFour", R"(/opt/back\slash/brimvale)", R"("/opt/back\\\\slash/brimvale")"},
        ExecCase{"DollarIsEscaped", "/opt/$HOME/brimvale", R"("/opt/\\$HOME/brimvale")"},
        ExecCase{"BacktickIsEscaped", "/opt/`id`/brimvale", R"("/opt/\\`id\\`/brimvale")"},
        ExecCase{"PercentIsDoubledEvenUnquoted", "/opt/100%/brimvale", "/opt/100%%/brimvale"},
        ExecCase{"PercentAndSpaceTogether", "/opt/50% off/brimvale", R"("/opt/50%% off/brimvale")"},
        ExecCase{"NewlineIsQuotedAndEscaped", "/opt/two\nlines/brimvale", R"("/opt/two\nlines/brimvale")"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExecLineReading, HandWrittenLinesGiveTheirProgramAndBrokenOnesNone)
{
    EXPECT_EQ(XdgAutostartLoginItem::programOf("/usr/bin/brimvale --quiet %U"), "/usr/bin/brimvale");
    EXPECT_EQ(XdgAutostartLoginItem::programOf(R"(  "/opt/a b/brimvale" %F)"), "/opt/a b/brimvale");
    // \s is the file's escape for a space. It is decoded before the line is split, so it counts as
    // leading blank and not as part of the path.
    EXPECT_EQ(XdgAutostartLoginItem::programOf(R"(\s/usr/bin/brimvale)"), "/usr/bin/brimvale");
    EXPECT_EQ(XdgAutostartLoginItem::programOf(R"("/opt/unclosed/brimvale)"), std::nullopt);
    // A field code inside the program's own word leaves no definite path, so there is no answer;
    // after the program, as in the first line, it is merely an argument.
    EXPECT_EQ(XdgAutostartLoginItem::programOf("/opt/%U/brimvale"), std::nullopt);
    EXPECT_EQ(XdgAutostartLoginItem::programOf(""), std::nullopt);
}

TEST(RunningProgram, IsThisTestsOwnExecutable)
{
    const std::filesystem::path program = XdgAutostartLoginItem::runningProgram();
    EXPECT_TRUE(program.is_absolute()) << program;
    // The name of the test's own binary: renaming that build target means changing this line too.
    EXPECT_EQ(program.filename(), "login_item_tests");
}

class AutostartEntry : public ::testing::Test {
protected:
    TempDir dir;
    // Neither "config" nor "autostart" exists yet, so registering has to create the folders. Built
    // from `dir`, which must therefore be declared first.
    const std::filesystem::path entry = dir / "config/autostart/org.brimvale.Brimvale.desktop";
    const std::filesystem::path program = "/opt/My Apps/brimvale";
    XdgAutostartLoginItem item{entry, program};
};

TEST_F(AutostartEntry, RegisteringWritesAnEntryThatStartsThisProgramAndUnregisteringRemovesIt)
{
    // An empty optional means success; a failure would carry its reason.
    EXPECT_EQ(item.registerItem(), std::nullopt);
    const std::string text = readText(entry);
    EXPECT_THAT(text, StartsWith("[Desktop Entry]\n"));
    EXPECT_THAT(text, HasSubstr("\nType=Application\n"));
    EXPECT_THAT(text, HasSubstr("\nExec=\"/opt/My Apps/brimvale\"\n"));
    // The mask leaves just the permission bits, which must be exactly 0644: writable by the owner,
    // readable by everyone.
    EXPECT_EQ(std::filesystem::status(entry).permissions() & std::filesystem::perms::all, std::filesystem::perms(0644));
    EXPECT_THAT(namesIn(entry.parent_path()), ElementsAre(entry.filename().string())) << "a temporary file is left";

    EXPECT_EQ(item.unregisterItem(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_EQ(item.unregisterItem(), std::nullopt) << "an entry already gone is no failure";
}

TEST_F(AutostartEntry, APathWithEveryCharacterTheRulesEscapeIsWrittenAsTheyAskAndReadBackAsThisProgram)
{
    XdgAutostartLoginItem hostile{entry, R"(/opt/My "Apps"/$x/100%/back\slash/brimvale)"};
    EXPECT_EQ(hostile.registerItem(), std::nullopt);
    // Quoted for the space; \" \$ \\ inside the quotes, each backslash doubled again for the
    // file's string escapes; % doubled for the field codes.
    const std::string exec = R"("/opt/My \\"Apps\\"/\\$x/100%%/back\\\\slash/brimvale")";
    EXPECT_THAT(readText(entry), HasSubstr("\nExec=" + exec + "\n"));
    // Read back as this program: registering again leaves the entry as it stands.
    const std::string marked = readText(entry) + "# seen\n";
    // The added comment line changes nothing in the entry's meaning but would vanish if the file
    // were written anew, so its survival shows that registering left the file alone.
    writeText(entry, marked);
    EXPECT_EQ(hostile.registerItem(), std::nullopt);
    EXPECT_EQ(readText(entry), marked);
}

TEST_F(AutostartEntry, AnEnabledEntryOfTheUsersThatStartsThisProgramIsLeftAsItIs)
{
    std::filesystem::create_directories(entry.parent_path());
    // Differs from what registering writes in all that a user may change: a comment ahead of the
    // group, spaces around the equals sign, an argument after the program and an extra key. The
    // text must stay the same byte for byte.
    const std::string own = "# mine\n[Desktop Entry]\nType=Application\nName=My island\n"
                            "Exec = \"/opt/My Apps/brimvale\" --later\nX-GNOME-Autostart-Delay=10\n";
    writeText(entry, own);
    EXPECT_EQ(item.registerItem(), std::nullopt);
    EXPECT_EQ(readText(entry), own);
}

TEST_F(AutostartEntry, AnEntryThatIsSwitchedOffOrStartsAnotherProgramIsReplaced)
{
    std::filesystem::create_directories(entry.parent_path());
    // In turn: marked as deleted, disabled by GNOME's key, starting another program, and naming
    // the right program in a group that does not count.
    for (const char* own :
         {"[Desktop Entry]\nExec=\"/opt/My Apps/brimvale\"\nHidden=true\n",
          "[Desktop Entry]\nExec=\"/opt/My Apps/brimvale\"\nX-GNOME-Autostart-enabled=false\n",
          "[Desktop Entry]\nExec=/usr/bin/old-brimvale\n", "[Other Group]\nExec=\"/opt/My Apps/brimvale\"\n"}) {
        writeText(entry, own);
        EXPECT_EQ(item.registerItem(), std::nullopt);
        EXPECT_THAT(readText(entry), HasSubstr("\nExec=\"/opt/My Apps/brimvale\"\n")) << own;
        // Matters for the first row, where it shows that the old text was replaced and not merely
        // added to.
        EXPECT_THAT(readText(entry), ::testing::Not(HasSubstr("Hidden"))) << own;
    }
}

// Denies writes in folders whose mode says so even to root: the file system checks the thread's
// file-system user, which setfsuid changes for this thread alone.
class AsAnotherUser {
public:
    // An ordinary user is bound by the folder modes already, so only root has to change. The tree
    // is handed over first, because leaving file-system user 0 also drops the right to chown. As
    // the new user then owns the folders, their owner bits decide: 0500 lets it read and enter but
    // not write.
    explicit AsAnotherUser(const std::filesystem::path& tree)
        : isRoot_(::geteuid() == 0)
    {
        if (!isRoot_) return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree))
            (void)::lchown(entry.path().c_str(), nobody, nobody);
        (void)::chown(tree.c_str(), nobody, nobody);
        ::setfsgid(nobody);
        ::setfsuid(nobody);
    }
    ~AsAnotherUser()
    {
        // Undoes only what the constructor did; going back to user 0 returns root's rights over
        // files to this thread.
        if (!isRoot_) return;
        ::setfsuid(0);
        ::setfsgid(0);
    }

private:
    const bool isRoot_;
    static constexpr uid_t nobody = 65534;
};

struct FailureCase {
    const char* name;
    // A plain function pointer, so the lambdas given for it cannot capture anything; what they
    // need comes in through `config`.
    void (*prepare)(const std::filesystem::path& config);
    const char* blockedPath; // under the config folder
    const char* reason;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class LoginItemFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LoginItemFailure, IsOneLogLineWithTheReasonAndLosesNothingElse)
{
    const auto& c = GetParam();
    TempDir dir;
    const std::filesystem::path config = dir / "config";
    // Makes the config folder itself exist, so that the preparation has something to change the
    // mode of.
    std::filesystem::create_directories(config / "brimvale");
    RecordingLog log;
    ManualScheduler scheduler;
    JsonFileDefaultsStore defaults(dir / "defaults.json", log, scheduler.makeQueue("defaults"));
    // The entry's own queue, run alone while the test acts as another user.
    ManualScheduler registration;
    // An unrelated setting, stored beforehand to show at the end that the failed registration did
    // not cost it.
    defaults.setValue("accentTheme", std::string("pink"));
    // Runs before the change of user, so that whatever it creates is handed over with the rest of
    // the tree.
    c.prepare(config);
    LoginItemService service(std::make_shared<XdgAutostartLoginItem>(config / "autostart/org.brimvale.Brimvale.desktop",
                                                                     "/usr/bin/brimvale"),
                             defaults, log, registration.makeQueue("login item"));
    {
        // The changed user holds for this thread alone and ends with the block, so the queued
        // registration is run inside it, and the defaults are flushed only after it.
        AsAnotherUser user(dir.path());
        service.setEnabled(true);
        registration.runReady();
    }
    // ElementsAre with one matcher also demands that there is just one line.
    ASSERT_THAT(log.lines, ElementsAre(StartsWith("Login item update failed: ")));
    // For the first row the line has to contain the path ending in "config/autostart", followed by
    // ": Permission denied".
    EXPECT_THAT(log.lines[0], HasSubstr((config / c.blockedPath).string() + ": " + c.reason));
    EXPECT_TRUE(service.isEnabled()) << "the request is recorded all the same";
    defaults.flush();
    EXPECT_THAT(readText(dir / "defaults.json"), HasSubstr(R"("accentTheme":"pink")"));
    EXPECT_THAT(readText(dir / "defaults.json"), HasSubstr(R"("launchAtLoginFallback":true)"));
    // Asks for a regular file and not for mere existence, because in the last row a folder stands
    // at this path from the start.
    EXPECT_FALSE(std::filesystem::is_regular_file(config / "autostart/org.brimvale.Brimvale.desktop"));
}

// The first two rows fail at different steps: in one the autostart folder cannot be created, in
// the other it exists but takes no new file. Both must name that folder.
INSTANTIATE_TEST_SUITE_P(Folders, LoginItemFailure,
                         ::testing::Values(FailureCase{"ReadOnlyConfigFolder",
                                                       [](const auto& config) { ::chmod(config.c_str(), 0500); },
                                                       "autostart", "Permission denied"},
                                           FailureCase{"UnwritableAutostartFolder",
                                                       [](const auto& config) {
                                                           std::filesystem::create_directories(config / "autostart");
                                                           ::chmod((config / "autostart").c_str(), 0500);
                                                       },
                                                       "autostart", "Permission denied"},
                                           FailureCase{"AFileWhereTheFolderShouldBe",
                                                       [](const auto& config) { writeText(config / "autostart", "x"); },
                                                       "autostart", "Not a directory"},
                                           FailureCase{"AFolderWhereTheEntryShouldBe",
                                                       [](const auto& config) {
                                                           // The inner "x" keeps the folder from being empty,
                                                           // so it could not be cleared away by a plain remove
                                                           // either.
                                                           std::filesystem::create_directories(
                                                               config / "autostart/org.brimvale.Brimvale.desktop/x");
                                                       },
                                                       "autostart/org.brimvale.Brimvale.desktop", "Is a directory"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimvale
