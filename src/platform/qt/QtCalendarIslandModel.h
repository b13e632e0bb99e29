#pragma once

#include "platform/qt/QtQmlModule.h"
#include "platform/qt/QtQueuedCall.h"

#include "support/Signal.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace brimvale {

class CalendarIslandModel;
class Clock;
class Executor;
class QtIslandViewModel;
struct CalendarDescription;

// The calendar tab's page as QML sees it. The page is worked out while the open island shows the
// calendar tab, and turns at midnight while it stays there; see CalendarIslandModel.
//
// Main thread only. The island facade, the clock and the main queue must outlive it. Made by the
// overlay panel before the views, so the page is current before a newly shown tab reads it.
// Hears from logind on the system bus when the machine wakes, once the tab has first been shown;
// without logind the page catches up when the late timer runs or the tab is shown again. The
// system bus is joined on a thread of its own: a bus slow to answer must not hold up the island.
class QtCalendarIslandModel final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CalendarTab)
    QML_SINGLETON
    // One map per grid cell: day (0 for a filler), isToday, empty.
    Q_PROPERTY(QVariantList cells READ cells NOTIFY pageChanged)
    Q_PROPERTY(QString monthYear READ monthYear NOTIFY pageChanged)
    Q_PROPERTY(QString weekdayDay READ weekdayDay NOTIFY pageChanged)
    Q_PROPERTY(QStringList weekdayLabels READ weekdayLabels NOTIFY pageChanged)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames NOTIFY pageChanged)
    Q_PROPERTY(double cellSize READ cellSize NOTIFY pageChanged)

public:
    // The singleton QML reaches: the one its window provided (see provideQmlSingleton).
    static QtCalendarIslandModel* create(QQmlEngine* engine, QJSEngine*)
    {
        return providedQmlSingleton<QtCalendarIslandModel>(engine);
    }

    // `currentCalendar` is asked each time the tab comes on screen.
    QtCalendarIslandModel(const QtIslandViewModel& island, std::function<CalendarDescription()> currentCalendar,
                          const Clock& clock, Executor& mainQueue, QObject* parent = nullptr);
    ~QtCalendarIslandModel() override;

    QVariantList cells() const { return cells_; }
    QString monthYear() const { return monthYear_; }
    QString weekdayDay() const { return weekdayDay_; }
    QStringList weekdayLabels() const { return weekdayLabels_; }
    QStringList weekdayNames() const { return weekdayNames_; }
    double cellSize() const { return cellSize_; }

Q_SIGNALS:
    void pageChanged();

private:
    // logind's PrepareForSleep: false when the machine has woken.
    Q_SLOT void prepareForSleep(bool sleeping);
    // Subscribes to PrepareForSleep, once the system bus has been joined.
    void listenForWake();
    void followIsland();
    void refresh();

    const QtIslandViewModel& island_;
    // Held apart: moc cannot read the standard headers the core's calendar brings in.
    std::unique_ptr<CalendarIslandModel> model_;
    Subscription subscription_;
    QVariantList cells_;
    QString monthYear_;
    QString weekdayDay_;
    QStringList weekdayLabels_;
    QStringList weekdayNames_;
    double cellSize_ = 0;
    bool listensForWake_ = false;
    // Where the thread that joins the system bus reports back.
    QtReturnAddress<QtCalendarIslandModel> returnAddress_{this};
};

} // namespace brimvale
