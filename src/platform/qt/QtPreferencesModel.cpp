/*
 * Puts the preferences in front of QML without keeping copies of them: getters read the settings
 * store or the form when called, and setters and actions write through to them. A write comes back
 * as the store's willChange signal, which queues one changed() for a later turn of the event loop.
 * Texts, colours and ranges become Qt types on the way out, while the version, icon, privacy
 * settings and quitting come from the environment handed over at construction.
 */
#include "platform/qt/QtPreferencesModel.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtFontStyle.h"
#include "preferences/PreferencesForm.h"
#include "preferences/TextStyles.h"

#include <QMetaObject>

#include <utility>

namespace brimvale {

namespace {

// QML reads the map as an object with these three keys, so renaming one here must be matched
// there.
QVariantMap rangeMap(const ControlRange& range)
{
    return {{QStringLiteral("minimum"), range.minimum},
            {QStringLiteral("maximum"), range.maximum},
            {QStringLiteral("step"), range.step}};
}

} // namespace

QtPreferencesModel::QtPreferencesModel(PreferencesForm& form, Environment environment, QObject* parent)
    : QObject(parent)
    , form_(form)
    , environment_(std::move(environment))
{
    // A setting is stored only after its subscribers have heard of it: the controls read the
    // settings a turn later, once, however many changed (a reset changes twenty).
    willChange_ = settings().willChange.connect([this] {
        // The exchange raises the flag and returns its old value. Of twenty changes in one turn,
        // the first gets false and queues a refresh; the other nineteen get true and return.
        if (std::exchange(refreshPending_, true)) return;
        // With this object as the context, Qt drops the queued call if the model is destroyed
        // before it runs.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Lowered before the signal, so a setting changed by a listener of changed()
                // queues a further refresh. Lowered afterwards, that change would find the flag
                // still up and go unreported.
                refreshPending_ = false;
                Q_EMIT changed();
            },
            Qt::QueuedConnection);
    });
}

QtPreferencesModel::~QtPreferencesModel() = default;

// Like the switches below, this asks the store on each call, so there is no cached value to keep
// in step.
bool QtPreferencesModel::launchAtLogin() const
{
    return settings().launchAtLogin.get();
}

bool QtPreferencesModel::expandOnHover() const
{
    return settings().expandOnHover.get();
}

bool QtPreferencesModel::enableMediaHUD() const
{
    return settings().enableMediaHUD.get();
}

bool QtPreferencesModel::showCompactMedia() const
{
    return settings().showCompactMedia.get();
}

bool QtPreferencesModel::keepPlayerWhilePaused() const
{
    return settings().keepPlayerWhilePaused.get();
}

bool QtPreferencesModel::showEqualizer() const
{
    return settings().showEqualizer.get();
}

bool QtPreferencesModel::showCalendarTab() const
{
    return settings().showCalendarTab.get();
}

bool QtPreferencesModel::showMirrorTab() const
{
    return settings().showMirrorTab.get();
}

bool QtPreferencesModel::showShelfTab() const
{
    return settings().showShelfTab.get();
}

bool QtPreferencesModel::showNotesTab() const
{
    return settings().showNotesTab.get();
}

bool QtPreferencesModel::clipboardEnabled() const
{
    return settings().clipboardEnabled.get();
}

bool QtPreferencesModel::mirrorFlip() const
{
    return settings().mirrorFlip.get();
}

// The setters only write to the store. None emits changed() itself; that follows from the
// willChange handler in the constructor, which also hears of changes made elsewhere.
void QtPreferencesModel::setLaunchAtLogin(bool on)
{
    settings().launchAtLogin.set(on);
}

void QtPreferencesModel::setExpandOnHover(bool on)
{
    settings().expandOnHover.set(on);
}

void QtPreferencesModel::setEnableMediaHUD(bool on)
{
    settings().enableMediaHUD.set(on);
}

void QtPreferencesModel::setShowCompactMedia(bool on)
{
    settings().showCompactMedia.set(on);
}

void QtPreferencesModel::setKeepPlayerWhilePaused(bool on)
{
    settings().keepPlayerWhilePaused.set(on);
}

void QtPreferencesModel::setShowEqualizer(bool on)
{
    settings().showEqualizer.set(on);
}

void QtPreferencesModel::setShowCalendarTab(bool on)
{
    settings().showCalendarTab.set(on);
}

void QtPreferencesModel::setShowMirrorTab(bool on)
{
    settings().showMirrorTab.set(on);
}

void QtPreferencesModel::setShowShelfTab(bool on)
{
    settings().showShelfTab.set(on);
}

void QtPreferencesModel::setShowNotesTab(bool on)
{
    settings().showNotesTab.set(on);
}

void QtPreferencesModel::setClipboardEnabled(bool on)
{
    settings().clipboardEnabled.set(on);
}

void QtPreferencesModel::setMirrorFlip(bool on)
{
    settings().mirrorFlip.set(on);
}

// The plain number, read from the store. Its wording comes from the form through
// hoverTriggerSizeText(), and a new value goes in through moveHoverTriggerSize() instead of a
// plain setter.
double QtPreferencesModel::hoverTriggerSize() const
{
    return settings().hoverTriggerSize.get();
}

double QtPreferencesModel::autoCollapseDelay() const
{
    return settings().autoCollapseDelay.get();
}

double QtPreferencesModel::hudDuration() const
{
    return settings().hudDuration.get();
}

// Whether a control can be used is the form's decision, here and in the queries that follow, so a
// change to such a rule belongs in PreferencesForm.
bool QtPreferencesModel::hoverTriggerSizeEnabled() const
{
    return form_.isHoverTriggerSizeEnabled();
}

bool QtPreferencesModel::hudDurationEnabled() const
{
    return form_.isHudDurationEnabled();
}

bool QtPreferencesModel::keepPlayerWhilePausedEnabled() const
{
    return form_.isKeepPlayerWhilePausedEnabled();
}

bool QtPreferencesModel::showEqualizerEnabled() const
{
    return form_.isShowEqualizerEnabled();
}

bool QtPreferencesModel::mirrorFlipEnabled() const
{
    return form_.isMirrorFlipEnabled();
}

bool QtPreferencesModel::clipboardControlsEnabled() const
{
    return form_.areClipboardControlsEnabled();
}

bool QtPreferencesModel::canIncrementMaxItems() const
{
    return form_.canIncrementMaxItems();
}

bool QtPreferencesModel::canDecrementMaxItems() const
{
    return form_.canDecrementMaxItems();
}

// The index, the labels and chooseRetention() all go through the form, so QML must show
// retentionLabels() in the order given.
int QtPreferencesModel::retentionIndex() const
{
    return form_.retentionIndex();
}

bool QtPreferencesModel::useCustomAccent() const
{
    return settings().useCustomAccent.get();
}

// Comes from the environment, as do the icon and the privacy flag below; these are not settings,
// so no willChange announces them.
QString QtPreferencesModel::versionText() const
{
    return environment_.versionText;
}

QUrl QtPreferencesModel::applicationIcon() const
{
    return environment_.applicationIcon;
}

bool QtPreferencesModel::privacySettingsAvailable() const
{
    return environment_.privacySettingsAvailable;
}

// The slider's value is passed on as it comes; no rounding or limiting happens at this level, and
// the same goes for the two moves below.
void QtPreferencesModel::moveHoverTriggerSize(double value)
{
    form_.moveHoverTriggerSize(value);
}

void QtPreferencesModel::moveAutoCollapseDelay(double value)
{
    form_.moveAutoCollapseDelay(value);
}

void QtPreferencesModel::moveHudDuration(double value)
{
    form_.moveHudDuration(value);
}

void QtPreferencesModel::incrementMaxItems()
{
    form_.incrementMaxItems();
}

void QtPreferencesModel::decrementMaxItems()
{
    form_.decrementMaxItems();
}

void QtPreferencesModel::chooseRetention(int index)
{
    form_.chooseRetention(index);
}

void QtPreferencesModel::resetToDefaults()
{
    form_.resetToDefaults();
}

// The const covers this object and not the store it leads to, which lets the getters and the
// setters share this one way in.
SettingsStore& QtPreferencesModel::settings() const
{
    return form_.settings();
}

QString QtPreferencesModel::hoverTriggerSizeText() const
{
    return toQString(form_.hoverTriggerSizeText());
}

QString QtPreferencesModel::autoCollapseDelayText() const
{
    return toQString(form_.autoCollapseDelayText());
}

QString QtPreferencesModel::hudDurationText() const
{
    return toQString(form_.hudDurationText());
}

// Reads no member, so the limits are the same whatever the settings hold.
QVariantMap QtPreferencesModel::hoverTriggerSizeRange()
{
    return rangeMap(preferencesRanges::hoverTriggerSize);
}

QVariantMap QtPreferencesModel::autoCollapseDelayRange()
{
    return rangeMap(preferencesRanges::autoCollapseDelay);
}

QVariantMap QtPreferencesModel::hudDurationRange()
{
    return rangeMap(preferencesRanges::hudDuration);
}

QString QtPreferencesModel::maxItemsText() const
{
    return toQString(form_.maxItemsText());
}

QStringList QtPreferencesModel::retentionLabels()
{
    QStringList labels;
    for (const std::string& label : PreferencesForm::retentionLabels())
        labels.append(toQString(label));
    return labels;
}

// Each theme becomes a map: its name is the raw value that chooseTheme() takes back, its label is
// the text to show. The order is that of allAccentThemes.
QVariantList QtPreferencesModel::themes()
{
    QVariantList list;
    for (AccentTheme theme : allAccentThemes) {
        list.append(QVariantMap{{QStringLiteral("name"), toQString(rawValue(theme))},
                                {QStringLiteral("label"), toQString(label(theme))},
                                {QStringLiteral("color"), toQColor(color(theme))}});
    }
    return list;
}

QString QtPreferencesModel::selectedTheme() const
{
    // The first theme the form calls selected wins. Its raw value equals the name given in
    // themes(), so QML can compare the two to mark the choice; with none selected the result is
    // empty.
    for (AccentTheme theme : allAccentThemes)
        if (form_.isThemeSelected(theme)) return toQString(rawValue(theme));
    return {};
}

QColor QtPreferencesModel::customColor() const
{
    return toQColor(form_.customColorShown());
}

QString QtPreferencesModel::customColorCode() const
{
    return toQString(form_.customColorCode());
}

void QtPreferencesModel::chooseTheme(const QString& name)
{
    // A name that matches no theme is ignored, and the present choice stays.
    if (const auto theme = accentThemeFromRawValue(name.toStdString())) form_.chooseTheme(*theme);
}

void QtPreferencesModel::pickCustomColor(const QColor& color)
{
    // An invalid QColor has components of 0, 0, 0, so it is turned away here and not handed to the
    // form as if black had been picked.
    if (!color.isValid()) return;
    form_.pickCustomColor(fromQColor(color));
}

void QtPreferencesModel::openPrivacySettings()
{
    // Needs both the flag and a callback; with either missing the call does nothing.
    if (environment_.privacySettingsAvailable && environment_.openPrivacySettings) environment_.openPrivacySettings();
}

void QtPreferencesModel::quit()
{
    // Ending the program is left to the environment, and without a callback the request has no
    // effect.
    if (environment_.quit) environment_.quit();
}

} // namespace brimvale
