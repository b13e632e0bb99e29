#pragma once

#include "app/PreferencesWindowController.h"
#include "platform/linux/DesktopPrivacySettings.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QQuickView;

namespace brimvale {

class IslandViewModel;
class PreferencesForm;
class QtColorPanel;
class QtPreferencesModel;
class SystemLog;

// "Brimvale Settings": an ordinary desktop window with the preferences form in it, in the taskbar
// and the window switcher while it is open. It is built on show(); once the user closes it, the
// window, its form and its QML engine are let go and their memory is handed back to the system,
// since most of the day it stays closed. The next show() builds it again where the user left it
// (centred only the first time). Its size is the form's, shorter on a screen too short for it
// (the form scrolls inside); it can be closed and minimised but not resized.
//
// Main thread only; needs a QApplication for the colour dialog. Owned by the application
// delegate; destroying it closes the window and the colour dialog before the view model goes.
class QtPreferencesWindow final : public PreferencesWindowController {
public:
    // The form edits the view model's settings; "Quit Brimvale" calls `quit`. Without
    // `clipboardHistoryAvailable` the clipboard card says that the history cannot work here.
    QtPreferencesWindow(std::shared_ptr<IslandViewModel> viewModel, SystemLog& log,
                        DesktopPrivacySettings privacySettings, std::function<void()> quit,
                        bool clipboardHistoryAvailable = true);
    ~QtPreferencesWindow() override;

    void show() override;

    // The window's size on a screen whose free area (without the desktop's panels) is `available`:
    // the form's, but never taller than the area leaves room for, title bar included.
    static QSize sizeOn(const QRect& available);

    // The window, while shown; for tests.
    QQuickView* window() const { return window_.get(); }
    QtColorPanel* colorPanel() const { return colorPanel_.get(); }

private:
    void build();
    // Lets go of the closed window and all it shows.
    void release();

    std::shared_ptr<IslandViewModel> viewModel_;
    SystemLog& log_;
    DesktopPrivacySettings privacySettings_;
    std::function<void()> quit_;
    bool clipboardHistoryAvailable_;
    std::unique_ptr<PreferencesForm> form_;
    std::unique_ptr<QtPreferencesModel> model_;
    std::unique_ptr<QtColorPanel> colorPanel_;
    std::unique_ptr<QQuickView> window_;
    // Where the user left the window, for the next one.
    std::optional<QPoint> position_;
    // Receives the window's signals; gone first, so that none arrives during destruction.
    std::unique_ptr<QObject> context_;
};

} // namespace brimvale
