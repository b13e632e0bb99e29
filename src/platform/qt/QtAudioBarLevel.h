#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// The height of one level bar, for the views: bind `index`, `time` and `isPlaying`, read `height`
// (AudioBars::barHeight). The bars step once a frame while a track plays, all day: a binding that
// reads a property costs the script engine less than one that calls a C++ function, which makes
// a function object each time and so feeds the garbage collector.
//
// Main thread only.
class QtAudioBarLevel : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AudioBarLevel)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(double time READ time WRITE setTime NOTIFY timeChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setIsPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double height READ height NOTIFY heightChanged)
public:
    explicit QtAudioBarLevel(QObject* parent = nullptr);

    int index() const { return index_; }
    void setIndex(int index);
    double time() const { return time_; }
    void setTime(double time);
    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool isPlaying);
    double height() const { return height_; }

Q_SIGNALS:
    void indexChanged();
    void timeChanged();
    void isPlayingChanged();
    void heightChanged();

private:
    void updateHeight();

    int index_ = 0;
    double time_ = 0;
    bool isPlaying_ = false;
    double height_;
};

} // namespace brimvale
