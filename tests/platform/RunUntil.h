#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace brimvale {

// Spins the Qt event loop until `done` holds, failing after a generous bound.
template <class Done> void runUntil(Done done, std::chrono::milliseconds bound = std::chrono::seconds(15))
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(5);
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    if (!done()) loop.exec();
    ASSERT_TRUE(done()) << "timed out";
}

} // namespace brimvale
