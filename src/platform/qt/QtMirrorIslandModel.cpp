/*
 * Turns each camera status into the strings, colours and flags the mirror tab's QML reads, and
 * passes clicks and the Stop press on to the core model. The status arrives through one
 * subscription that refills the cached values; island changes arrive through stateChanged and tell
 * the core model whether the tab is on screen. The video sink goes the other way, from the view to
 * the camera, with this object as the preview surface.
 */
#include "platform/qt/QtMirrorIslandModel.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtIslandViewModel.h"
#include "views/MirrorIslandModel.h"

#include <utility>

namespace brimvale {

namespace {

QString statusName(CameraService::Status status)
{
    switch (status) {
    case CameraService::Status::stopped: return QStringLiteral("stopped");
    case CameraService::Status::starting: return QStringLiteral("starting");
    case CameraService::Status::running: return QStringLiteral("running");
    case CameraService::Status::denied: return QStringLiteral("denied");
    case CameraService::Status::unavailable: return QStringLiteral("unavailable");
    }
    return {};
}

} // namespace

QtMirrorIslandModel::QtMirrorIslandModel(const QtIslandViewModel& island, CameraService& camera, QObject* parent)
    : QObject(parent)
    , island_(island)
    , camera_(camera)
    , model_(std::make_unique<MirrorIslandModel>(camera))
{
    // The delivered status is the new one; the service still reads the old one while it delivers.
    subscription_ = camera_.status.subscribe([this](CameraService::Status status) {
        using Layout = MirrorIslandLayout;
        // The eight status properties share one signal, so all are filled before it is emitted;
        // otherwise QML could read a new status beside an old border.
        status_ = statusName(status);
        const auto message = Layout::message(status, camera_.isAuthorized());
        messageIcon_ = message ? toQString(message->icon) : QString();
        messageTitle_ = message ? toQString(message->title) : QString();
        messageSubtitle_ = message ? toQString(message->subtitle.value_or("")) : QString();
        showsStop_ = Layout::showsStop(status);
        const Layout::Border border = Layout::border(status);
        borderColor_ = toQColor(border.color);
        borderLineWidth_ = border.lineWidth;
        borderDashed_ = border.dashed;
        Q_EMIT statusChanged();
    });
    connect(&island_, &QtIslandViewModel::stateChanged, this, &QtMirrorIslandModel::followIsland);
    // The connection reports only later changes, so the present state is read once here.
    followIsland();
}

QtMirrorIslandModel::~QtMirrorIslandModel()
{
    // The camera was given this object as its surface and must let go of it before it is
    // destroyed.
    if (attached_) camera_.attachPreview(nullptr);
}

void QtMirrorIslandModel::followIsland()
{
    // Both must hold: an open island on another tab counts as off screen.
    model_->setOnScreen(island_.expanded() && island_.mode() == toQString(rawValue(IslandMode::mirror)));
}

void QtMirrorIslandModel::setVideoSink(QVideoSink* sink)
{
    // A destroyed sink has already turned the QPointer null, so comparing pointers alone would
    // take the detaching call for no change. With attached_ still true, null against null goes on
    // and detaches the camera.
    if (videoSink_.data() == sink && attached_ == (sink != nullptr)) return;
    // The previous sink's handler goes first, or that sink's later destruction would detach the
    // new one.
    disconnect(sinkDestroyed_);
    videoSink_ = sink;
    // The view detaches its output before it goes; this is for an output destroyed without that.
    if (sink) sinkDestroyed_ = connect(sink, &QObject::destroyed, this, [this] { setVideoSink(nullptr); });
    attached_ = sink != nullptr;
    // Comes after videoSink_ is set, because QtMultimediaCapture::attachPreview reads videoSink()
    // from the surface it is given.
    camera_.attachPreview(attached_ ? this : nullptr);
    Q_EMIT videoSinkChanged();
}

void QtMirrorIslandModel::setMirrored(bool mirrored)
{
    if (std::exchange(mirrored_, mirrored) == mirrored) return;
    Q_EMIT mirroredChanged();
}

void QtMirrorIslandModel::clickFrame()
{
    model_->clickFrame();
}

void QtMirrorIslandModel::pressStop()
{
    model_->pressStop();
}

} // namespace brimvale
