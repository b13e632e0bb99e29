/*
 * Each setter ignores an equal value, otherwise stores and signals the new one, then recomputes
 * the height from all three inputs.
 */
#include "platform/qt/QtAudioBarLevel.h"

#include "views/AudioBars.h"

namespace brimvale {

// The height is computed from the inputs' in-class defaults, so height_ must stay declared after
// them.
QtAudioBarLevel::QtAudioBarLevel(QObject* parent)
    : QObject(parent)
    , height_(AudioBars::barHeight(index_, time_, isPlaying_))
{
}

void QtAudioBarLevel::setIndex(int index)
{
    if (index == index_) return;
    index_ = index;
    // Slots called directly from here still read the old height.
    Q_EMIT indexChanged();
    updateHeight();
}

void QtAudioBarLevel::setTime(double time)
{
    if (time == time_) return;
    time_ = time;
    Q_EMIT timeChanged();
    updateHeight();
}

void QtAudioBarLevel::setIsPlaying(bool isPlaying)
{
    if (isPlaying == isPlaying_) return;
    isPlaying_ = isPlaying;
    Q_EMIT isPlayingChanged();
    updateHeight();
}

void QtAudioBarLevel::updateHeight()
{
    const double height = AudioBars::barHeight(index_, time_, isPlaying_);
    // An unchanged height emits nothing, so bindings on it are not re-evaluated.
    if (height == height_) return;
    height_ = height;
    Q_EMIT heightChanged();
}

} // namespace brimvale
