#pragma once

#include "platform/qt/QtFontStyle.h"
#include "platform/qt/QtQmlModule.h"
#include "preferences/TextStyles.h"
#include "support/Signal.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace brimvale {

class PreferencesForm;
class SettingsStore;

// The settings form's text styles, each as the system font at its size and weight.
class QtTextStyles : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(brimvale::QtFontStyle title2 MEMBER title2 CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle headline MEMBER headline CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle body MEMBER body CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle callout MEMBER callout CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle subheadline MEMBER subheadline CONSTANT)
    Q_PROPERTY(brimvale::QtFontStyle caption MEMBER caption CONSTANT)

public:
    using QObject::QObject;

    QtFontStyle title2 = fontOf(systemFont(TextStyle::title2));
    QtFontStyle headline = fontOf(systemFont(TextStyle::headline));
    QtFontStyle body = fontOf(systemFont(TextStyle::body));
    QtFontStyle callout = fontOf(systemFont(TextStyle::callout));
    QtFontStyle subheadline = fontOf(systemFont(TextStyle::subheadline));
    QtFontStyle caption = fontOf(systemFont(TextStyle::caption));
};

// The preferences form as QML sees it: each setting as a property the controls bind to, and the
// form's rules (enabled controls, value texts, ranges, swatches) as the core computes them.
// Every property changes together, one turn after any setting changed, when the new values are in
// place.
//
// Main thread only. The form (and the settings and log behind it) must outlive it.
class QtPreferencesModel final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Preferences)
    QML_SINGLETON
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY changed)
    Q_PROPERTY(bool expandOnHover READ expandOnHover WRITE setExpandOnHover NOTIFY changed)
    Q_PROPERTY(bool enableMediaHUD READ enableMediaHUD WRITE setEnableMediaHUD NOTIFY changed)
    Q_PROPERTY(bool showCompactMedia READ showCompactMedia WRITE setShowCompactMedia NOTIFY changed)
    Q_PROPERTY(bool keepPlayerWhilePaused READ keepPlayerWhilePaused WRITE setKeepPlayerWhilePaused NOTIFY changed)
    Q_PROPERTY(bool showEqualizer READ showEqualizer WRITE setShowEqualizer NOTIFY changed)
    Q_PROPERTY(bool showCalendarTab READ showCalendarTab WRITE setShowCalendarTab NOTIFY changed)
    Q_PROPERTY(bool showMirrorTab READ showMirrorTab WRITE setShowMirrorTab NOTIFY changed)
    Q_PROPERTY(bool showShelfTab READ showShelfTab WRITE setShowShelfTab NOTIFY changed)
    Q_PROPERTY(bool showNotesTab READ showNotesTab WRITE setShowNotesTab NOTIFY changed)
    Q_PROPERTY(bool clipboardEnabled READ clipboardEnabled WRITE setClipboardEnabled NOTIFY changed)
    Q_PROPERTY(bool mirrorFlip READ mirrorFlip WRITE setMirrorFlip NOTIFY changed)

    Q_PROPERTY(double hoverTriggerSize READ hoverTriggerSize NOTIFY changed)
    Q_PROPERTY(double autoCollapseDelay READ autoCollapseDelay NOTIFY changed)
    Q_PROPERTY(double hudDuration READ hudDuration NOTIFY changed)
    Q_PROPERTY(QString hoverTriggerSizeText READ hoverTriggerSizeText NOTIFY changed)
    Q_PROPERTY(QString autoCollapseDelayText READ autoCollapseDelayText NOTIFY changed)
    Q_PROPERTY(QString hudDurationText READ hudDurationText NOTIFY changed)
    // {minimum, maximum, step} of each slider.
    Q_PROPERTY(QVariantMap hoverTriggerSizeRange READ hoverTriggerSizeRange CONSTANT)
    Q_PROPERTY(QVariantMap autoCollapseDelayRange READ autoCollapseDelayRange CONSTANT)
    Q_PROPERTY(QVariantMap hudDurationRange READ hudDurationRange CONSTANT)

    Q_PROPERTY(bool hoverTriggerSizeEnabled READ hoverTriggerSizeEnabled NOTIFY changed)
    Q_PROPERTY(bool hudDurationEnabled READ hudDurationEnabled NOTIFY changed)
    Q_PROPERTY(bool keepPlayerWhilePausedEnabled READ keepPlayerWhilePausedEnabled NOTIFY changed)
    Q_PROPERTY(bool showEqualizerEnabled READ showEqualizerEnabled NOTIFY changed)
    Q_PROPERTY(bool mirrorFlipEnabled READ mirrorFlipEnabled NOTIFY changed)
    Q_PROPERTY(bool clipboardControlsEnabled READ clipboardControlsEnabled NOTIFY changed)

    Q_PROPERTY(QString maxItemsText READ maxItemsText NOTIFY changed)
    Q_PROPERTY(bool canIncrementMaxItems READ canIncrementMaxItems NOTIFY changed)
    Q_PROPERTY(bool canDecrementMaxItems READ canDecrementMaxItems NOTIFY changed)
    Q_PROPERTY(QStringList retentionLabels READ retentionLabels CONSTANT)
    Q_PROPERTY(int retentionIndex READ retentionIndex NOTIFY changed)

    // One {name, label, color} per accent theme, in order; the selected one's name, or "".
    Q_PROPERTY(QVariantList themes READ themes CONSTANT)
    Q_PROPERTY(QString selectedTheme READ selectedTheme NOTIFY changed)
    Q_PROPERTY(bool useCustomAccent READ useCustomAccent NOTIFY changed)
    Q_PROPERTY(QColor customColor READ customColor NOTIFY changed)
    Q_PROPERTY(QString customColorCode READ customColorCode NOTIFY changed)

    // Each text style of the form by name (title2, headline, …), as the island's fonts are given.
    Q_PROPERTY(brimvale::QtTextStyles* textStyles MEMBER textStyles_ CONSTANT)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QUrl applicationIcon READ applicationIcon CONSTANT)
    Q_PROPERTY(bool privacySettingsAvailable READ privacySettingsAvailable CONSTANT)
    Q_PROPERTY(bool clipboardHistoryAvailable READ clipboardHistoryAvailable CONSTANT)

public:
    // The singleton QML reaches: the one its window provided (see provideQmlSingleton).
    static QtPreferencesModel* create(QQmlEngine* engine, QJSEngine*)
    {
        return providedQmlSingleton<QtPreferencesModel>(engine);
    }

    struct Environment {
        QString versionText;
        // The application's icon; empty where it has none.
        QUrl applicationIcon;
        bool privacySettingsAvailable = false;
        std::function<void()> openPrivacySettings;
        // False where this session does not let Brimvale see other programs' copies.
        bool clipboardHistoryAvailable = true;
        // Ends the application through its normal shutdown.
        std::function<void()> quit;
    };

    QtPreferencesModel(PreferencesForm& form, Environment environment, QObject* parent = nullptr);
    ~QtPreferencesModel() override;

    bool launchAtLogin() const;
    bool expandOnHover() const;
    bool enableMediaHUD() const;
    bool showCompactMedia() const;
    bool keepPlayerWhilePaused() const;
    bool showEqualizer() const;
    bool showCalendarTab() const;
    bool showMirrorTab() const;
    bool showShelfTab() const;
    bool showNotesTab() const;
    bool clipboardEnabled() const;
    bool mirrorFlip() const;
    void setLaunchAtLogin(bool on);
    void setExpandOnHover(bool on);
    void setEnableMediaHUD(bool on);
    void setShowCompactMedia(bool on);
    void setKeepPlayerWhilePaused(bool on);
    void setShowEqualizer(bool on);
    void setShowCalendarTab(bool on);
    void setShowMirrorTab(bool on);
    void setShowShelfTab(bool on);
    void setShowNotesTab(bool on);
    void setClipboardEnabled(bool on);
    void setMirrorFlip(bool on);

    double hoverTriggerSize() const;
    double autoCollapseDelay() const;
    double hudDuration() const;
    QString hoverTriggerSizeText() const;
    QString autoCollapseDelayText() const;
    QString hudDurationText() const;
    static QVariantMap hoverTriggerSizeRange();
    static QVariantMap autoCollapseDelayRange();
    static QVariantMap hudDurationRange();

    bool hoverTriggerSizeEnabled() const;
    bool hudDurationEnabled() const;
    bool keepPlayerWhilePausedEnabled() const;
    bool showEqualizerEnabled() const;
    bool mirrorFlipEnabled() const;
    bool clipboardControlsEnabled() const;

    QString maxItemsText() const;
    bool canIncrementMaxItems() const;
    bool canDecrementMaxItems() const;
    static QStringList retentionLabels();
    int retentionIndex() const;

    static QVariantList themes();
    QString selectedTheme() const;
    bool useCustomAccent() const;
    QColor customColor() const;
    QString customColorCode() const;

    QString versionText() const;
    QUrl applicationIcon() const;
    bool privacySettingsAvailable() const;
    bool clipboardHistoryAvailable() const { return environment_.clipboardHistoryAvailable; }

    Q_INVOKABLE void moveHoverTriggerSize(double value);
    Q_INVOKABLE void moveAutoCollapseDelay(double value);
    Q_INVOKABLE void moveHudDuration(double value);
    Q_INVOKABLE void incrementMaxItems();
    Q_INVOKABLE void decrementMaxItems();
    Q_INVOKABLE void chooseRetention(int index);
    // A theme by its raw name ("teal", …); an unknown name changes nothing.
    Q_INVOKABLE void chooseTheme(const QString& name);
    Q_INVOKABLE void pickCustomColor(const QColor& color);
    Q_INVOKABLE void resetToDefaults();
    Q_INVOKABLE void openPrivacySettings();
    Q_INVOKABLE void quit();

Q_SIGNALS:
    void changed();

private:
    SettingsStore& settings() const;

    PreferencesForm& form_;
    Environment environment_;
    QtTextStyles* textStyles_ = new QtTextStyles(this);
    Subscription willChange_;
    bool refreshPending_ = false;
};

} // namespace brimvale
