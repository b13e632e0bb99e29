#pragma once

#include "app/PreferencesWindowController.h"
#include "platform/linux/DesktopPrivacySettings.h"

#include <functional>
#include <memory>

class QQuickView;

namespace brimvale {

class IslandViewModel;
class PreferencesForm;
class QtColorPanel;
class QtPreferencesModel;
class SystemLog;

// "Brimvale Settings": an ordinary desktop window with the preferences form in it, in the taskbar
// and the window switcher while it is open. It is built on the first show() and kept: closing it
// only hides it, and the next show() brings back the same window where the user left it (centred
// only the first time). Its size is the form's; it can be closed and minimised but not resized.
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

    // The window, once shown; for tests.
    QQuickView* window() const { return window_.get(); }
    QtColorPanel* colorPanel() const { return colorPanel_.get(); }

private:
    void build();

    std::shared_ptr<IslandViewModel> viewModel_;
    SystemLog& log_;
    DesktopPrivacySettings privacySettings_;
    std::function<void()> quit_;
    bool clipboardHistoryAvailable_;
    std::unique_ptr<PreferencesForm> form_;
    std::unique_ptr<QtPreferencesModel> model_;
    std::unique_ptr<QtColorPanel> colorPanel_;
    std::unique_ptr<QQuickView> window_;
};

} // namespace brimvale
