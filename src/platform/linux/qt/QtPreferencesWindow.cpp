#include "platform/linux/qt/QtPreferencesWindow.h"

#include "island/IslandViewModel.h"
#include "platform/qt/QtColorPanel.h"
#include "platform/qt/QtFreeMemory.h"
#include "platform/qt/QtPreferencesModel.h"
#include "platform/qt/QtQmlModule.h"
#include "platform/qt/QtQueuedCall.h"
#include "platform/qt/QtSymbolIconProvider.h"
#include "preferences/PreferencesForm.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickView>
#include <QScreen>

#include <algorithm>

namespace brimvale {

namespace {

// The form's size, in points.
constexpr QSize formSize(480, 560);
// What the window manager's title bar and frame take above and below the form, at most.
constexpr int frameAllowance = 48;
// Below this the form shows too little to be of use; the user can still move the window.
constexpr int minimumHeight = 240;

// Our own drawing of the application's icon, as the build bundles it.
constexpr auto applicationIconPath = ":/brimvale/icons/brimvale.svg";

QUrl applicationIcon()
{
    if (!QFile::exists(QLatin1String(applicationIconPath))) return {};
    return QUrl(QStringLiteral("qrc") + QLatin1String(applicationIconPath));
}

// Notes where the window is as the user closes it: once it is closed, it no longer knows.
class PositionKeeper final : public QObject {
public:
    explicit PositionKeeper(std::optional<QPoint>& position)
        : position_(position)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) position_ = static_cast<QWindow*>(watched)->position();
        return false;
    }

private:
    std::optional<QPoint>& position_;
};

} // namespace

QtPreferencesWindow::QtPreferencesWindow(std::shared_ptr<IslandViewModel> viewModel, SystemLog& log,
                                         DesktopPrivacySettings privacySettings, std::function<void()> quit,
                                         bool clipboardHistoryAvailable)
    : viewModel_(std::move(viewModel))
    , log_(log)
    , privacySettings_(std::move(privacySettings))
    , quit_(std::move(quit))
    , clipboardHistoryAvailable_(clipboardHistoryAvailable)
{
}

QtPreferencesWindow::~QtPreferencesWindow()
{
    context_.reset();
    // The views and the dialog go before the model and the form they read.
    window_.reset();
    colorPanel_.reset();
}

void QtPreferencesWindow::release()
{
    context_.reset();
    window_.reset();
    colorPanel_.reset();
    model_.reset();
    form_.reset();
    // The window's pages were many and are not wanted soon.
    returnFreeMemory();
}

QSize QtPreferencesWindow::sizeOn(const QRect& available)
{
    return {formSize.width(), std::clamp(available.height() - frameAllowance, minimumHeight, formSize.height())};
}

void QtPreferencesWindow::build()
{
    form_ = std::make_unique<PreferencesForm>(viewModel_->settings(), log_);
    model_ = std::make_unique<QtPreferencesModel>(
        *form_, QtPreferencesModel::Environment{
                    .versionText = QString::fromStdString(
                        versionText(QCoreApplication::applicationVersion().toStdString(), std::nullopt)),
                    .applicationIcon = applicationIcon(),
                    .privacySettingsAvailable = privacySettings_.isAvailable(),
                    .openPrivacySettings =
                        [this] {
                            if (!privacySettings_.open())
                                log_.write("Privacy settings failed to open: gio could not start "
                                           + privacySettings_.entry().value_or("").string());
                        },
                    .clipboardHistoryAvailable = clipboardHistoryAvailable_,
                    .quit = quit_,
                });
    colorPanel_ = std::make_unique<QtColorPanel>(nullptr);

    window_ = std::make_unique<QQuickView>();
    // An ordinary window with a title, a close and a minimise button, and no maximise: the form
    // has one size.
    window_->setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window_->setTitle(QStringLiteral("Brimvale Settings"));
    QScreen* screen = position_ ? QGuiApplication::screenAt(*position_) : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? sizeOn(screen->availableGeometry()) : formSize;
    window_->setMinimumSize(size);
    window_->setMaximumSize(size);
    window_->resize(size);
    window_->setResizeMode(QQuickView::SizeRootObjectToView);
    registerQmlModule();
    provideQmlSingleton(*window_->engine(), *model_);
    provideQmlSingleton(*window_->engine(), *colorPanel_);
    window_->engine()->addImageProvider(QString::fromLatin1(QtSymbolIconProvider::providerId),
                                        new QtSymbolIconProvider);
    window_->setSource(QUrl(QStringLiteral("qrc:/brimvale/Brimvale/PreferencesView.qml")));
    if (window_->status() == QQuickView::Error) {
        for (const auto& error : window_->errors())
            log_.write("Preferences form failed to load: " + error.toString().toStdString());
    }
    if (position_) {
        window_->setPosition(*position_);
    } else if (screen) {
        QRect frame(QPoint(), size);
        frame.moveCenter(screen->availableGeometry().center());
        window_->setPosition(frame.topLeft());
    }
    context_ = std::make_unique<PositionKeeper>(position_);
    window_->installEventFilter(context_.get());
    // Closed by the user (minimised stays visible): let go of it once the close has run its course.
    QObject::connect(window_.get(), &QWindow::visibleChanged, context_.get(), [this](bool visible) {
        if (visible) return;
        invokeQueued(
            context_.get(),
            [this] {
                if (window_ && !window_->isVisible()) release();
            },
            Qt::QueuedConnection);
    });
}

void QtPreferencesWindow::show()
{
    if (!window_) build();
    // Shown again after the user closed or minimised it: restored where it was, in front, with
    // the keyboard.
    window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
    window_->show();
    // A window manager places a new window by its own rule: moved where the last one was.
    if (position_) window_->setPosition(*position_);
    window_->raise();
    window_->requestActivate();
}

} // namespace brimvale
