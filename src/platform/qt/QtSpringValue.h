#pragma once

#include "island/AnimationPreset.h"

#include <QAbstractAnimation>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brimvale {

// A number that follows its target on the island's resize spring, for the views: bind `target`,
// read `value`. A new target on the way starts from the value and the speed it has then, so a
// change of mind (the pointer leaving while the island opens) turns the motion round smoothly.
// It moves on Qt's animation timer, once a frame, and stops when it settles. The first target is
// taken at once.
//
// Main thread only.
class QtSpringValue : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SpringValue)
    Q_PROPERTY(double target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
public:
    explicit QtSpringValue(QObject* parent = nullptr);

    double target() const { return motion_.to; }
    void setTarget(double target);
    double value() const { return value_; }

Q_SIGNALS:
    void targetChanged();
    void valueChanged();

private:
    // Runs for as long as the motion does; each frame tells the time since it started.
    class Ticker final : public QAbstractAnimation {
    public:
        explicit Ticker(QtSpringValue& owner)
            : QAbstractAnimation(&owner)
            , owner_(owner)
        {
        }
        int duration() const override { return -1; }

    protected:
        void updateCurrentTime(int ms) override { owner_.step(ms / 1000.0); }

    private:
        QtSpringValue& owner_;
    };

    void step(double seconds);
    void setValue(double value);

    SpringMotion motion_{preset(IslandAnimation::islandResize)};
    // When the motion under way settles.
    double settlesAt_ = 0;
    double value_ = 0;
    bool hasTarget_ = false;
    Ticker ticker_{*this};
};

} // namespace brimvale
