// The clipboard list as a view sees it: each change of the history arrives as the few row signals
// it is made of, and a view that follows only those signals ends with the model's rows.
#include "platform/qt/QtClipboardListModel.h"

#include "support/ManualScheduler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace brimvale {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Entries named by one letter each; the same letter is the same entry (the same identifier).
class Entries {
public:
    std::vector<ClipboardEntry> operator()(const std::string& letters)
    {
        std::vector<ClipboardEntry> list;
        for (char letter : letters) {
            auto [at, added] = made_.try_emplace(letter, std::string(1, letter), Timestamp{0});
            list.push_back(at->second);
        }
        return list;
    }

private:
    std::map<char, ClipboardEntry> made_;
};

// Follows the model as a list view does, from its signals alone, and notes each one.
class FollowingView {
public:
    explicit FollowingView(QtClipboardListModel& model)
        : model_(model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            for (int row = first; row <= last; ++row)
                lines.insert(lines.begin() + row, line(row));
            events.push_back("insert " + std::to_string(first) + "-" + std::to_string(last));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            lines.erase(lines.begin() + first, lines.begin() + last + 1);
            events.push_back("remove " + std::to_string(first) + "-" + std::to_string(last));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                             std::vector<std::string> moving(lines.begin() + first, lines.begin() + last + 1);
                             lines.erase(lines.begin() + first, lines.begin() + last + 1);
                             // The destination counts rows as they were before the move.
                             const int at = destination > last ? destination - (last - first + 1) : destination;
                             lines.insert(lines.begin() + at, moving.begin(), moving.end());
                             events.push_back("move " + std::to_string(first) + ">" + std::to_string(destination));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [this] {
            lines.clear();
            for (int row = 0; row < model_.rowCount(); ++row)
                lines.push_back(line(row));
            events.push_back("reset");
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                             for (int row = first.row(); row <= last.row(); ++row)
                                 events.push_back("changed " + line(row) +
                                                  (roles.contains(QtClipboardListModel::didCopyRole)
                                                       ? " didCopy=" + std::to_string(didCopy(row))
                                                       : ""));
                         });
    }

    std::string line(int row) const
    {
        return model_.data(model_.index(row), QtClipboardListModel::lineRole).toString().toStdString();
    }
    bool didCopy(int row) const { return model_.data(model_.index(row), QtClipboardListModel::didCopyRole).toBool(); }

    std::vector<std::string> lines;
    std::vector<std::string> events;

private:
    QtClipboardListModel& model_;
};

// A model on a virtual clock with a view following it, both from the first row on.
class ClipboardListModel : public ::testing::Test {
protected:
    // Shows `letters` and forgets the signals that took to arrive.
    void start(const std::string& letters)
    {
        model.update(entries(letters));
        view.events.clear();
    }
    Uuid id(char letter) { return entries(std::string(1, letter)).front().id; }

    ManualScheduler scheduler;
    Entries entries;
    QtClipboardListModel model{scheduler.mainQueue()};
    FollowingView view{model};
};

struct ChangeCase {
    std::string name;
    std::string before;
    std::string after;
    std::vector<std::string> events;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class ClipboardListChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ClipboardListChange, ArrivesAsTheFewRowSignalsItIsMadeOf)
{
    ManualScheduler scheduler;
    Entries entries;
    QtClipboardListModel model(scheduler.mainQueue());
    model.update(entries(GetParam().before));
    FollowingView view(model);
    view.events.clear();
    for (char letter : GetParam().before)
        view.lines.emplace_back(1, letter);

    model.update(entries(GetParam().after));

    EXPECT_THAT(view.events, ElementsAreArray(GetParam().events));
    std::vector<std::string> expected;
    for (char letter : GetParam().after)
        expected.emplace_back(1, letter);
    EXPECT_THAT(view.lines, ElementsAreArray(expected)) << "the view lost track of the rows";
    EXPECT_EQ(model.count(), static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipboardListChange,
    ::testing::Values(ChangeCase{"ANewCopyIsOneInsertionAtTheTop", "AB", "CAB", {"insert 0-0"}},
                      ChangeCase{"CopyingAnEntryBackIsOneMoveToTheTop", "ABC", "CAB", {"move 2>0"}},
                      ChangeCase{"TrimmingIsOneRemovalAtTheEnd", "ABCD", "AB", {"remove 2-3"}},
                      ChangeCase{"ClearingIsOneRemoval", "ABC", "", {"remove 0-2"}},
                      ChangeCase{"ExpiryInTheMiddleAndANewCopyInOneTurn", "ABCD", "EAD", {"remove 1-2", "insert 0-0"}},
                      ChangeCase{"SeveralNewCopiesInOneTurn", "A", "CBA", {"insert 0-0", "insert 1-1"}},
                      ChangeCase{"AnUnchangedListSaysNothing", "AB", "AB", {}},
                      ChangeCase{"FromNothing", "", "AB", {"insert 0-0", "insert 1-1"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ClipboardListModel, CopiedMovesWithItsRowAndEndsWithTheFirstPressesReset)
{
    start("AB");
    model.copied(id('B'));
    // The history moves the copied entry to the top; its row keeps the feedback.
    model.update(entries("BA"));
    EXPECT_TRUE(view.didCopy(0));
    EXPECT_FALSE(view.didCopy(1));

    scheduler.advanceBySeconds(0.5);
    model.copied(id('B'));
    scheduler.advanceBySeconds(0.7);
    EXPECT_FALSE(view.didCopy(0));
    EXPECT_THAT(view.events, ElementsAre("changed B didCopy=1", "move 1>0", "changed B didCopy=0"));
}

TEST_F(ClipboardListModel, ARowThatGoesTakesItsFeedbackAlong)
{
    start("AB");
    model.copied(id('A'));
    model.update(entries("B"));
    view.events.clear();

    scheduler.advanceBySeconds(2);
    EXPECT_THAT(view.events, IsEmpty());
    EXPECT_EQ(scheduler.pendingCount(), 0u);
    // A press on an entry no longer listed shows nothing.
    model.copied(id('A'));
    EXPECT_EQ(scheduler.pendingCount(), 0u);
}

} // namespace
} // namespace brimvale
