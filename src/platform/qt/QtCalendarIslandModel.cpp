/*
 * Copies the core calendar's page into Qt values for QML and tells the core model whether the tab
 * is on screen. Island state changes go in through followIsland(); the model's pageChanged comes
 * back through refresh(), which emits the signal QML listens to. A wake from sleep reaches the
 * model through prepareForSleep(), once a helper thread has joined the bus and posted
 * listenForWake() back.
 */
#include "platform/qt/QtCalendarIslandModel.h"

#include "platform/qt/QtConversions.h"
#include "platform/qt/QtIslandViewModel.h"
#include "views/CalendarIslandModel.h"

#include <QDBusConnection>

#include <thread>
#include <utility>

namespace brimvale {

namespace {

QStringList toQStringList(const std::array<std::string, 7>& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list.append(toQString(text));
    return list;
}

} // namespace

QtCalendarIslandModel::QtCalendarIslandModel(const QtIslandViewModel& island,
                                             std::function<CalendarDescription()> currentCalendar, const Clock& clock,
                                             Executor& mainQueue, QObject* parent)
    : QObject(parent)
    , island_(island)
    , model_(std::make_unique<CalendarIslandModel>(std::move(currentCalendar), clock, mainQueue))
{
    // Connected before the first followIsland(), so that a page worked out there already reaches
    // refresh().
    subscription_ = model_->pageChanged().connect([this] { refresh(); });
    connect(&island_, &QtIslandViewModel::stateChanged, this, &QtCalendarIslandModel::followIsland);
    followIsland();
}

void QtCalendarIslandModel::prepareForSleep(bool sleeping)
{
    if (!sleeping) model_->machineWoke();
}

// Defined here because the header only declares CalendarIslandModel, and unique_ptr needs the full
// type to delete it.
QtCalendarIslandModel::~QtCalendarIslandModel() = default;

void QtCalendarIslandModel::followIsland()
{
    const bool onScreen = island_.expanded() && island_.mode() == toQString(rawValue(IslandMode::calendar));
    // The system bus is joined the first time the tab shows, not with the program: a wake while
    // the tab is unseen needs nothing, as showing it works the page out anyway.
    if (onScreen && !listensForWake_) {
        // Set before the thread starts and not cleared again, so further state changes start no
        // second thread.
        listensForWake_ = true;
        // The detached thread may outlive this object, so it captures the sender and not `this`.
        // systemBus() is one shared connection, which listenForWake() then finds already open.
        std::thread([sender = returnAddress_.sender()] {
            QDBusConnection::systemBus(); // joins the bus, which may take as long as the bus does
            sender.post([](QtCalendarIslandModel& model) { model.listenForWake(); });
        }).detach();
    }
    model_->setOnScreen(onScreen);
}

void QtCalendarIslandModel::listenForWake()
{
    QDBusConnection::systemBus().connect(QStringLiteral("org.freedesktop.login1"),
                                         QStringLiteral("/org/freedesktop/login1"),
                                         QStringLiteral("org.freedesktop.login1.Manager"),
                                         QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void QtCalendarIslandModel::refresh()
{
    const CalendarMonthPage& page = model_->page();
    cells_.clear();
    for (const std::optional<CalendarDay>& day : page.monthDays) {
        // A filler gives day 0, isToday false, empty true; today on the 12th gives 12, true,
        // false.
        cells_.append(QVariantMap{
            {"day", day ? day->dayOfMonth : 0}, {"isToday", day && day->isToday}, {"empty", !day.has_value()}});
    }
    monthYear_ = toQString(page.monthYear);
    weekdayDay_ = toQString(page.weekdayDay);
    weekdayLabels_ = toQStringList(page.weekdayLabels);
    weekdayNames_ = toQStringList(page.weekdayNames);
    cellSize_ = page.cellSize();
    // Emitted last: the properties share this signal, so QML must find them all from the same
    // page.
    Q_EMIT pageChanged();
}

} // namespace brimvale
