#pragma once

#include "platform/qt/QtCameraPreviewSurface.h"
#include "platform/qt/QtQmlModule.h"
#include "support/Signal.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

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
    QML_NAMED_ELEMENT(MirrorTab)
    QML_SINGLETON
    // "stopped", "starting", "running", "denied" or "unavailable".
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    // The message in place of the picture; all empty while live, the subtitle empty for none.
    Q_PROPERTY(QString messageIcon READ messageIcon NOTIFY statusChanged)
    Q_PROPERTY(QString messageTitle READ messageTitle NOTIFY statusChanged)
    Q_PROPERTY(QString messageSubtitle READ messageSubtitle NOTIFY statusChanged)
    Q_PROPERTY(bool showsStop READ showsStop NOTIFY statusChanged)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY statusChanged)
    Q_PROPERTY(double borderLineWidth READ borderLineWidth NOTIFY statusChanged)
    Q_PROPERTY(bool borderDashed READ borderDashed NOTIFY statusChanged)
    Q_PROPERTY(bool mirrored READ mirrored NOTIFY mirroredChanged)
    Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    // The singleton QML reaches: the one its window provided (see provideQmlSingleton).
    static QtMirrorIslandModel* create(QQmlEngine* engine, QJSEngine*)
    {
        return providedQmlSingleton<QtMirrorIslandModel>(engine);
    }

    QtMirrorIslandModel(const QtIslandViewModel& island, CameraService& camera, QObject* parent = nullptr);
    ~QtMirrorIslandModel() override;

    QString status() const { return status_; }
    QString messageIcon() const { return messageIcon_; }
    QString messageTitle() const { return messageTitle_; }
    QString messageSubtitle() const { return messageSubtitle_; }
    bool showsStop() const { return showsStop_; }
    QColor borderColor() const { return borderColor_; }
    double borderLineWidth() const { return borderLineWidth_; }
    bool borderDashed() const { return borderDashed_; }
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
    QString messageIcon_;
    QString messageTitle_;
    QString messageSubtitle_;
    bool showsStop_ = false;
    QColor borderColor_;
    double borderLineWidth_ = 0;
    bool borderDashed_ = false;
    QPointer<QVideoSink> videoSink_;
    QMetaObject::Connection sinkDestroyed_;
    // Whether the camera draws into this surface.
    bool attached_ = false;
    bool mirrored_ = false;
};

} // namespace brimvale
