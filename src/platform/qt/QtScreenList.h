#pragma once

#include "notch/ScreenList.h"
#include "support/Signal.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QScreen;

namespace brimvale {

// The displays as Qt lists them (QGuiApplication::screens()), the primary one as the main screen:
// frame = QScreen::geometry(), visible frame = availableGeometry() (so a desktop panel at the top
// plays the menu bar), no camera housing. Each QScreen keeps one identifier while it exists.
//
// Needs a QGuiApplication; made, read and destroyed on the GUI thread. The list is kept and
// refreshed when screens come or go, the primary changes or a geometry changes; `changed` is sent
// after a refresh that changed anything. Destroying it disconnects it from Qt.
class QtScreenList final : public ScreenList {
public:
    QtScreenList();
    ~QtScreenList() override;
    QtScreenList(const QtScreenList&) = delete;
    QtScreenList& operator=(const QtScreenList&) = delete;

    const std::vector<ScreenDescription>& screens() const override { return list_; }
    const ScreenDescription* mainScreen() const override { return mainIndex_ ? &list_[*mainIndex_] : nullptr; }

    const Signal<>& changed() const { return changed_; }

private:
    void watch(QScreen* screen);
    void forget(const QScreen* screen);
    std::uint64_t idOf(const QScreen* screen);
    void refresh();

    std::vector<ScreenDescription> list_;
    std::optional<std::size_t> mainIndex_;
    // Forgotten when the screen goes, so that a new QScreen at the same address gets a new one.
    std::vector<std::pair<const QScreen*, std::uint64_t>> ids_;
    std::uint64_t nextId_ = 1;
    Signal<> changed_;
    // Every connection to Qt ends with it.
    std::unique_ptr<QObject> context_;
};

} // namespace brimvale
