/*
 * Plans and plays a spring motion: setTarget() replaces the motion and its settling time, the
 * ticker then calls step() with the seconds since its start, and setValue() announces real changes
 * only.
 */
#include "platform/qt/QtSpringValue.h"

#include <utility>

namespace brimvale {

QtSpringValue::QtSpringValue(QObject* parent)
    : QObject(parent)
{
}

void QtSpringValue::setTarget(double target)
{
    if (hasTarget_ && target == motion_.to) return;
    const bool moving = ticker_.state() == QAbstractAnimation::Running;
    if (!std::exchange(hasTarget_, true)) {
        motion_ = {motion_.spring, target, target};
    } else if (moving) {
        motion_ = motion_.redirected(ticker_.currentTime() / 1000.0, target);
    } else {
        motion_ = {motion_.spring, value_, target};
    }
    settlesAt_ = motion_.settlingTime();
    Q_EMIT targetChanged();
    // A running ticker ignores start(), so it is stopped first; its clock then begins at zero for
    // the new motion.
    ticker_.stop();
    if (settlesAt_ > 0) {
        ticker_.start();
    } else {
        setValue(target);
    }
}

void QtSpringValue::step(double seconds)
{
    if (seconds >= settlesAt_) {
        ticker_.stop();
        setValue(motion_.to);
        return;
    }
    setValue(motion_.valueAt(seconds));
}

void QtSpringValue::setValue(double value)
{
    if (value == value_) return;
    value_ = value;
    Q_EMIT valueChanged();
}

} // namespace brimvale
