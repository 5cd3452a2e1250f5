// The rotation thread of the three-dimensional view against a stand-in for
// the view: ticks arrive on the thread that handles the sink's events, with
// the keys of the axes in turn; the counter and the axis carry over from one
// run to the next; switching auto rotation off ends the thread, and stopping
// it wakes it from its sleep. Only the toolkit's base library, so it also
// runs under ThreadSanitizer.
#include "RotaterThread.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

class RotaterThreadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(toolkit.IsOk());
        ASSERT_NE(wxAppConsole::GetInstance(), nullptr);
        QorAutoRotation& state = AutoRotationState();
        state.on = false;
        state.ticks = 0;
        state.axis = 0;
    }
    // Handles the sink's queued calls until `count` ticks have come or the time is up.
    void Handle(size_t count, std::chrono::milliseconds most = 5000ms) {
        const auto end = std::chrono::steady_clock::now() + most;
        while (keys.size() < count && std::chrono::steady_clock::now() < end) {
            wxAppConsole::GetInstance()->ProcessPendingEvents();
            std::this_thread::sleep_for(1ms);
        }
    }
    QorRotaterThread* Start(std::chrono::milliseconds period) {
        AutoRotationState().on = true;
        auto* thread = new QorRotaterThread(
            sink,
            [this](const QorKeyPress& key) {
                keys.push_back(key);
                threads.push_back(std::this_thread::get_id());
            },
            period);
        EXPECT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
        return thread;
    }
    std::string Letters() const {
        std::string letters;
        for (const QorKeyPress& key : keys) letters += char(key.character);
        return letters;
    }

    wxInitializer toolkit;
    wxEvtHandler sink;
    std::vector<QorKeyPress> keys;
    std::vector<std::thread::id> threads;
};

TEST_F(RotaterThreadTest, TicksComeOnTheSinksThreadEighteenPerAxisInTurn) {
    AutoRotationState().ticks = 15;  // three ticks about z left
    QorRotaterThread* thread = Start(2ms);
    Handle(24);
    thread->Stop();
    delete thread;
    ASSERT_GE(keys.size(), 24u);
    EXPECT_EQ(Letters().substr(0, 24), "ZZZ" + std::string(18, 'Y') + "XXX");
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_FALSE(keys[i].shift);
        EXPECT_EQ(keys[i].multiplier, 3);
        EXPECT_EQ(threads[i], std::this_thread::get_id());
    }
    EXPECT_FALSE(AutoRotationState().on);
}

TEST_F(RotaterThreadTest, CounterAndAxisCarryOverToTheNextRun) {
    QorRotaterThread* first = Start(1ms);
    Handle(20);
    first->Stop();
    delete first;
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    const size_t before = keys.size();
    const int axis = AutoRotationState().axis, ticks = AutoRotationState().ticks;
    ASSERT_GE(before, 20u);
    EXPECT_EQ(axis, int((before - 1) / 18 % 3));

    QorRotaterThread* second = Start(1ms);
    Handle(before + 1);
    second->Stop();
    delete second;
    ASSERT_GT(keys.size(), before);
    // The next tick continues the count where the first run left it.
    const QorKeyPress expected = RotationTickKey(ticks == QorAutoRotation::kTicksPerAxis ? (axis + 1) % 3 : axis);
    EXPECT_EQ(keys[before].character, expected.character);
}

TEST_F(RotaterThreadTest, SwitchingTheFlagOffEndsTheThreadAfterOneSleep) {
    QorRotaterThread* thread = Start(20ms);
    Handle(1);
    AutoRotationState().on = false;
    const auto end = std::chrono::steady_clock::now() + 2s;
    while (thread->IsAlive() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(thread->IsAlive());
    thread->Stop();
    delete thread;
}

TEST_F(RotaterThreadTest, StoppingWakesTheThreadFromItsSleep) {
    QorRotaterThread* thread = Start(10s);
    Handle(1);
    const auto start = std::chrono::steady_clock::now();
    thread->Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    thread->Stop();  // a second stop does nothing
    delete thread;
    EXPECT_EQ(keys.size(), 1u);
}

TEST_F(RotaterThreadTest, TicksStillQueuedWhenTheSinkGoesAreDropped) {
    auto* owner = new wxEvtHandler;
    bool called = false;
    AutoRotationState().on = true;
    auto* thread = new QorRotaterThread(*owner, [&called](const QorKeyPress&) { called = true; }, 1ms);
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    std::this_thread::sleep_for(20ms);
    thread->Stop();
    delete thread;
    delete owner;  // with its queued calls
    EXPECT_FALSE(called);
}

}  // namespace
