#pragma once

#include "platform/qt/QtCameraPreviewSurface.h"
#include "support/Signal.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QVideoSink>

#include <memory>

namespace brimvale {

class CameraService;
class MirrorIslandModel;
class QtIslandViewModel;

// The mirror tab as QML sees it: the camera's status as the frame's message, border and Stop pill,
// the click and Stop actions, and the surface the live picture is drawn into, which the view's
// video output hands in. Follows the open island and its tab, and stops the camera when the tab
// leaves the screen; see MirrorIslandModel.
//
// Main thread only. The island facade and the camera service must outlive it.
class QtMirrorIslandModel final : public QObject, public QtCameraPreviewSurface {
    Q_OBJECT
    // "stopped", "starting", "running", "denied" or "unavailable".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // The message in place of the picture: icon, title, subtitle (empty for none); empty while live.
    Q_PROPERTY(QVariantMap message READ message NOTIFY statusChanged)
    Q_PROPERTY(bool showsStop READ showsStop NOTIFY statusChanged)
    // color, lineWidth, dashed.
    Q_PROPERTY(QVariantMap border READ border NOTIFY statusChanged)
    Q_PROPERTY(bool mirrored READ mirrored NOTIFY mirroredChanged)
    Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    QtMirrorIslandModel(const QtIslandViewModel& island, CameraService& camera, QObject* parent = nullptr);
    ~QtMirrorIslandModel() override;

    QString status() const { return status_; }
    QVariantMap message() const { return message_; }
    bool showsStop() const { return showsStop_; }
    QVariantMap border() const { return border_; }
    bool mirrored() const { return mirrored_; }

    QVideoSink* videoSink() const override { return videoSink_.data(); }
    void setVideoSink(QVideoSink* sink);
    void setMirrored(bool mirrored) override;

    Q_INVOKABLE void clickFrame();
    Q_INVOKABLE void pressStop();

Q_SIGNALS:
    void statusChanged();
    void mirroredChanged();
    void videoSinkChanged();

private:
    void followIsland();

    const QtIslandViewModel& island_;
    CameraService& camera_;
    // Held apart: moc cannot read the standard headers the core brings in.
    std::unique_ptr<MirrorIslandModel> model_;
    Subscription subscription_;
    QString status_;
    QVariantMap message_;
    bool showsStop_ = false;
    QVariantMap border_;
    QPointer<QVideoSink> videoSink_;
    QMetaObject::Connection sinkDestroyed_;
    // Whether the camera draws into this surface.
    bool attached_ = false;
    bool mirrored_ = false;
};

} // namespace brimvale
