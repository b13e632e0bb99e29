// The preferences window with its QML form on real settings: what the controls show and allow is
// checked by object name, what they do by the settings and the defaults store behind them.
#include "IslandServices.h"
#include "RecordingLog.h"
#include "RunUntil.h"
#include "model/DefaultsStore.h"
#include "platform/qt/QtColorPanel.h"
#include "platform/linux/qt/QtPreferencesWindow.h"
#include "preferences/TextStyles.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace brimvale {
namespace {

// Each test gets a fresh stack: an in-memory store, the settings on it, the services and model on
// those, and the window on the model. Members are destroyed in reverse order, so the window goes
// before everything it draws on; keep that order when adding a member.
class PreferencesView : public ::testing::Test {
protected:
    InMemoryDefaultsStore defaults;
    SettingsStore settings{defaults};
    ManualScheduler scheduler;
    testing::RecordingLog log;
    IslandServices services{scheduler, defaults, log};
    std::shared_ptr<IslandViewModel> model =
        IslandViewModel::create(services.dependencies(settings, scheduler.mainQueue()));
    int quits = 0;
    QtPreferencesWindow preferences{model, log, DesktopPrivacySettings(std::nullopt), [this] { ++quits; }};

    // A fatal failure here makes GoogleTest skip the test body, so the tests may use window() and
    // its root object without checking them again.
    void SetUp() override
    {
        preferences.show();
        ASSERT_NE(preferences.window(), nullptr);
        ASSERT_NE(preferences.window()->rootObject(), nullptr) << "the form did not load";
        runUntil([&] { return preferences.window()->isExposed(); });
    }

    QQuickView& window() const { return *preferences.window(); }

    // Depth-first search of the visual tree; the first match wins and the starting item itself
    // counts. It follows childItems because an item's visual parent need not be its QObject
    // parent. Hidden and disabled items are found too, so a result says nothing about what the
    // user sees.
    QQuickItem* item(const QString& name, QQuickItem* top = nullptr) const
    {
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* at) -> QQuickItem* {
            if (at->objectName() == name) return at;
            for (QQuickItem* child : at->childItems())
                if (QQuickItem* found = find(child)) return found;
            return nullptr;
        };
        QQuickItem* root = top ? top : window().contentItem();
        return root ? find(root) : nullptr;
    }
    // Names such as "slider" recur in several rows, so they are looked up within their own row. A
    // missing outer item has to give null here: passed on as top, it would make item() search the
    // whole window and return another row's part.
    QQuickItem* inside(const char* outer, const char* inner) const
    {
        QQuickItem* top = item(QString::fromLatin1(outer));
        return top ? item(QString::fromLatin1(inner), top) : nullptr;
    }
    // A missing item reads as an empty text, so a polled condition can name an item that is not
    // there without a crash.
    static QString textOf(QQuickItem* at) { return at ? at->property("text").toString() : QString(); }

    // The form follows the settings a turn after they change.
    template <class Done> void settle(Done done) { runUntil(done, std::chrono::seconds(10)); }

    // Sends a press and a release at the middle of the item to the window, which finds the
    // receiver itself, so a disabled target gets no special treatment. The assertions leave only
    // this function: after a failed click the calling test runs on.
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible());
        // Controls further down are scrolled into view first, as a person would scroll to them.
        target->forceActiveFocus(Qt::TabFocusReason);
        // Scrolling moves the target, so pending events are handled before its place is worked
        // out; taken earlier, the point could lie on another row.
        QCoreApplication::processEvents();
        const QPointF at = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QMouseEvent press(QEvent::MouseButtonPress, at, at, window().mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers at once, so the handlers have run when click() returns; what follows
        // the settings a turn later still needs settle().
        QCoreApplication::sendEvent(&window(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, window().mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(&window(), &release);
    }
    // The window passes the key on to the item with active focus, so a test first clicks the
    // control it means or opens the dialog that takes the focus.
    void press(Qt::Key key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&window(), &up);
    }
};

TEST_F(PreferencesView, IsOneFixedSizeWindowTitledBrimvaleSettingsLetGoOfWhenClosedAndBuiltAgainWhereItWas)
{
    QQuickView* first = preferences.window();
    EXPECT_EQ(first->title(), "Brimvale Settings");
    EXPECT_EQ(first->size(), QSize(480, 560));
    EXPECT_EQ(first->minimumSize(), first->maximumSize());
    EXPECT_TRUE(first->flags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(first->flags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(first->flags().testFlag(Qt::WindowMaximizeButtonHint));

    const QPoint position = first->position() + QPoint(40, 30);
    first->setPosition(position);
    settle([&] { return first->position() == position; });
    first->close();
    // The closed window is let go of, so first must not be used from here on; the test asks
    // preferences.window() again.
    settle([&] { return preferences.window() == nullptr; });

    preferences.show();
    ASSERT_NE(preferences.window(), nullptr);
    EXPECT_TRUE(preferences.window()->isVisible());
    runUntil([&] { return preferences.window()->position() == position; }, std::chrono::seconds(5));
    EXPECT_EQ(preferences.window()->position(), position);
    ASSERT_NE(preferences.window()->rootObject(), nullptr) << "the form did not load again";
}

// Each text of the form is drawn in its text style's size and weight.
TEST_F(PreferencesView, TextsTakeTheSizesOfTheirTextStyles)
{
    const auto textNamed = [&](const QString& text) -> QQuickItem* {
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* at) -> QQuickItem* {
            if (at->inherits("QQuickText") && textOf(at) == text) return at;
            for (QQuickItem* child : at->childItems())
                if (QQuickItem* found = find(child)) return found;
            return nullptr;
        };
        return find(window().contentItem());
    };
    const struct {
        const char* text;
        TextStyle style;
        QFont::Weight weight;
    } cases[] = {
        {"Brimvale", TextStyle::title2, QFont::Bold},        {"General", TextStyle::headline, QFont::Bold},
        {"Always on", TextStyle::caption, QFont::Normal},    {"Accent color", TextStyle::subheadline, QFont::Medium},
        {"Custom color", TextStyle::callout, QFont::Normal}, {"Version", TextStyle::body, QFont::Normal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QQuickItem* text = textNamed(QString::fromLatin1(c.text));
        ASSERT_NE(text, nullptr);
        const QFont font = text->property("font").value<QFont>();
        // The style's point size is used as a number of pixels. QFont::pixelSize() is -1 for a
        // font sized in points, so a label that sets its size in points fails here.
        EXPECT_EQ(font.pixelSize(), systemFont(c.style).pointSize);
        EXPECT_EQ(font.weight(), c.weight);
    }
}

// At scale 2 a 1080-pixel screen is 540 points tall: the form's 560 would not fit, title bar and all.
TEST(PreferencesWindowSize, IsTheFormsWhereItFitsAndShorterWhereTheScreenIsShort)
{
    EXPECT_EQ(QtPreferencesWindow::sizeOn(QRect(0, 0, 1920, 1080)), QSize(480, 560));
    // 48 points are kept back from the height: 608 - 48 = 560 is the smallest height at which the
    // whole form fits.
    EXPECT_EQ(QtPreferencesWindow::sizeOn(QRect(0, 27, 1920, 608)), QSize(480, 560)) << "just room enough";
    EXPECT_EQ(QtPreferencesWindow::sizeOn(QRect(1920, 0, 960, 540)), QSize(480, 492));
    // 100 - 48 would leave 52, so the lower limit of 240 takes over, although that is taller than
    // the screen.
    EXPECT_EQ(QtPreferencesWindow::sizeOn(QRect(0, 0, 800, 100)), QSize(480, 240)) << "never less than a useful part";
}

// --- enabled rules ----------------------------------------------------------------------------

struct EnabledRule {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // A pointer to member, because the table is built before any fixture and its settings exist;
    // the test binds it to its own settings.
    Published<bool> SettingsStore::*governing;
    const char* control;
    const char* inner; // the part that is disabled; the rest of the block stays as it is
};

class EnabledRules : public PreferencesView, public ::testing::WithParamInterface<EnabledRule> {};

TEST_P(EnabledRules, ControlIsDisabledWhileItsSwitchIsOffAndKeepsItsValue)
{
    const EnabledRule& rule = GetParam();
    QQuickItem* control = inside(rule.control, rule.inner);
    ASSERT_NE(control, nullptr);
    // A slider holds its state in value, a switch in checked; property() gives an invalid variant
    // for a name the item lacks, which picks the other.
    const QVariant before =
        control->property("value").isValid() ? control->property("value") : control->property("checked");
    EXPECT_TRUE(control->isEnabled());
    (settings.*rule.governing).set(false);
    settle([&] { return !control->isEnabled(); });
    const QVariant after =
        control->property("value").isValid() ? control->property("value") : control->property("checked");
    EXPECT_EQ(after, before);
    (settings.*rule.governing).set(true);
    settle([&] { return control->isEnabled(); });
}

// One switch may govern several controls: showCompactMedia and clipboardEnabled each appear twice.
INSTANTIATE_TEST_SUITE_P(
    Form, EnabledRules,
    ::testing::Values(
        EnabledRule{"HoverSizeSliderFollowsExpandOnHover", &SettingsStore::expandOnHover, "hoverTriggerSize", "slider"},
        EnabledRule{"PopUpDurationFollowsThePopUpSwitch", &SettingsStore::enableMediaHUD, "hudDuration", "slider"},
        EnabledRule{"KeepWhilePausedFollowsTheCompactPlayer", &SettingsStore::showCompactMedia, "keepPlayerWhilePaused",
                    "switch"},
        EnabledRule{"EqualizerFollowsTheCompactPlayer", &SettingsStore::showCompactMedia, "showEqualizer", "switch"},
        EnabledRule{"FlipMirrorFollowsTheMirrorTab", &SettingsStore::showMirrorTab, "mirrorFlip", "switch"},
        EnabledRule{"RetentionFollowsClipboardHistory", &SettingsStore::clipboardEnabled, "retention",
                    "retentionPicker"},
        EnabledRule{"MaxItemsFollowsClipboardHistory", &SettingsStore::clipboardEnabled, "maxItems",
                    "incrementMaxItems"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesView, DisabledHoverSliderCannotBeMovedButItsRowStillShowsTheValue)
{
    settings.expandOnHover.set(false);
    settings.hoverTriggerSize.set(33.7);
    // The text cuts the fraction off; rounding would give 34. Waiting for it also makes sure the
    // form has caught up with the settings before the click.
    settle([&] { return textOf(inside("hoverTriggerSize", "valueText")) == "33 px"; });
    QQuickItem* slider = inside("hoverTriggerSize", "slider");
    click(slider);
    press(Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.hoverTriggerSize.get(), 33.7);
}

// --- value texts and moves ----------------------------------------------------------------------

TEST_F(PreferencesView, ValueTextsShowTheSettingsAndAMovedSliderLandsOnAStep)
{
    EXPECT_EQ(textOf(inside("hoverTriggerSize", "valueText")), "12 px");
    EXPECT_EQ(textOf(inside("autoCollapseDelay", "valueText")), "0.16 s");
    EXPECT_EQ(textOf(inside("hudDuration", "valueText")), "1.35 s");
    EXPECT_EQ(textOf(item("maxItemsText")), "Max items: 15");
    EXPECT_EQ(textOf(item("customColorCode")), "#30B0C7");
    EXPECT_THAT(textOf(item("versionText")).toStdString(), ::testing::EndsWith(" (0)"));

    // The keyboard moves the default delay, which is off the step, onto a multiple of it.
    click(inside("autoCollapseDelay", "slider"));
    // Read after the click, because pressing the middle of a slider may itself move it; the key's
    // effect is measured from there.
    const double clicked = settings.autoCollapseDelay.get();
    press(Qt::Key_Right);
    settle([&] { return settings.autoCollapseDelay.get() != clicked; });
    // The default of 0.16 gives 3.2, a value of 0.35 gives 7. EXPECT_DOUBLE_EQ allows a few units
    // in the last place, needed because 0.05 has no exact binary form.
    const double steps = settings.autoCollapseDelay.get() / 0.05;
    EXPECT_DOUBLE_EQ(steps, std::round(steps));
    EXPECT_EQ(defaults.value("autoCollapseDelay"), DefaultsValue(settings.autoCollapseDelay.get()));
    settle([&] {
        return textOf(inside("autoCollapseDelay", "valueText")) ==
               QString::asprintf("%.2f s", settings.autoCollapseDelay.get());
    });
}

TEST_F(PreferencesView, MaxItemsStepsDownToFiveAndStops)
{
    QQuickItem* minus = item("decrementMaxItems");
    // The default is 15 and a step is 5. Each click waits for its text, so the second starts from
    // 10 and does not race the first.
    for (const char* shown : {"Max items: 10", "Max items: 5"}) {
        click(minus);
        settle([&] { return textOf(item("maxItemsText")) == shown; });
    }
    EXPECT_FALSE(minus->isEnabled());
    EXPECT_EQ(settings.clipboardMaxItems.get(), 5);
}

// --- accent -------------------------------------------------------------------------------------

TEST_F(PreferencesView, PickingInTheColourDialogFollowsEveryChangeAndASwatchTakesTheAccentBack)
{
    QQuickItem* well = item("customColorWell");
    click(well);
    QColorDialog* dialog = preferences.colorPanel()->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->currentColor(), QColor(0x30, 0xB0, 0xC7)); // preset to the well's colour
    EXPECT_FALSE(settings.useCustomAccent.get());                // opening picks nothing

    // What dragging in the dialog does: one change after another, each applied at once.
    for (const QColor& dragged : {QColor(0x40, 0x10, 0x10), QColor(0x80, 0x20, 0x20), QColor(0xCC, 0x33, 0x33)}) {
        // The dialog emits its change signal before this call returns, so the setting is checked
        // without settle(). A colour taken only when the dialog is accepted would fail here.
        dialog->setCurrentColor(dragged);
        EXPECT_EQ(settings.customAccent.get(), (Color{dragged.redF(), dragged.greenF(), dragged.blueF(), 1}));
    }
    EXPECT_TRUE(settings.useCustomAccent.get());
    settle([&] { return textOf(item("customColorCode")) == "#CC3333"; });
    EXPECT_TRUE(inside("customColorWell", "ring")->isVisible());
    for (const char* swatch : {"swatch_teal", "swatch_purple"})
        EXPECT_EQ(inside(swatch, "checkmark")->opacity(), 0) << swatch;

    click(item("swatch_purple"));
    settle([&] { return inside("swatch_purple", "checkmark")->opacity() == 1; });
    EXPECT_EQ(inside("swatch_teal", "checkmark")->opacity(), 0);
    EXPECT_FALSE(inside("customColorWell", "ring")->isVisible());
    EXPECT_EQ(defaults.value("accent"), DefaultsValue("purple"));
}

// --- reset --------------------------------------------------------------------------------------

TEST_F(PreferencesView, EscapeAndCancelLeaveTheSettingsAndResetRestoresEveryDefault)
{
    settings.hoverTriggerSize.set(30.0);
    settings.clipboardEnabled.set(false);
    settings.accent.set(AccentTheme::green);
    // A dialog is a popup, not an item of the form.
    QObject* dialog = window().rootObject()->findChild<QObject*>(QStringLiteral("resetConfirm"));
    ASSERT_NE(dialog, nullptr);
    // A popup stays visible until its closing transition is over, so waiting for false means it is
    // gone and the next click reaches the form.
    const auto shown = [&] { return dialog->property("visible").toBool(); };

    click(item("resetAllSettings"));
    // opened turns true only after the opening transition, when the dialog is ready for keys and
    // clicks; visible would be true too early.
    settle([&] { return dialog->property("opened").toBool(); });
    EXPECT_EQ(dialog->property("title").toString(), "Reset all settings to defaults?");
    press(Qt::Key_Escape);
    settle([&] { return !shown(); });
    EXPECT_EQ(settings.hoverTriggerSize.get(), 30.0);

    click(item("resetAllSettings"));
    settle([&] { return dialog->property("opened").toBool(); });
    press(Qt::Key_Return); // the focused button is Cancel
    settle([&] { return !shown(); });
    EXPECT_FALSE(settings.clipboardEnabled.get());

    click(item("resetAllSettings"));
    settle([&] { return dialog->property("opened").toBool(); });
    // item() reaches this button because an open popup's content hangs in the window's overlay,
    // which lies under the content item.
    click(item("confirmReset"));
    settle([&] { return !shown() && textOf(inside("hoverTriggerSize", "valueText")) == "12 px"; });
    EXPECT_TRUE(settings.clipboardEnabled.get());
    EXPECT_EQ(settings.accent.get(), AccentTheme::teal);
    EXPECT_EQ(defaults.values().size(), 20u); // every setting written with its default
}

// Where the session lets Brimvale see no other program's copies, the clipboard card says so; only
// there.
TEST_F(PreferencesView, TheClipboardCardSaysSoWhereTheHistoryCannotWork)
{
    ASSERT_NE(item("clipboardUnavailable"), nullptr);
    EXPECT_FALSE(item("clipboardUnavailable")->isVisible());

    // A second window on the same model, differing in its last argument, which tells it that the
    // clipboard history cannot work. The fixture's window stays open beside it.
    QtPreferencesWindow unavailable{model, log, DesktopPrivacySettings(std::nullopt), [] {}, false};
    unavailable.show();
    ASSERT_NE(unavailable.window(), nullptr);
    runUntil([&] { return unavailable.window()->isExposed(); });
    // Without the explicit start, item() would search the fixture's window, where the note is
    // hidden.
    QQuickItem* note = item("clipboardUnavailable", unavailable.window()->contentItem());
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->property("text").toString(), "Clipboard history cannot work in this session: the compositor "
                                                 "does not let Brimvale see what other programs copy.");
}

TEST_F(PreferencesView, QuitAsksTheApplicationToEnd)
{
    click(item("quit"));
    EXPECT_EQ(quits, 1);
}

} // namespace
} // namespace brimvale

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests ends here, before QApplication, which would abort where no display is
    // available.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // Has to be set before QApplication picks its platform plugin. X11 lets a program place its
    // window and read the position back, which the test that reopens the window relies on; Wayland
    // does not.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The colour dialog is a widget.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    return RUN_ALL_TESTS();
}
