#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "forms/Timer.h"

namespace {

TEST(Timer, IntervalZeroIsIdleAndNeverTicks) {
  forms::Timer timer;
  QSignalSpy ticks(&timer, &forms::Timer::Tick);
  timer.setInterval(0);
  QTest::qWait(30);  // a Qt timer started with 0 would have fired many times by now
  EXPECT_EQ(ticks.count(), 0);
  EXPECT_FALSE(timer.fire());
  EXPECT_EQ(ticks.count(), 0);
}

TEST(Timer, TicksByItselfOnceArmed) {
  forms::Timer timer;
  QSignalSpy ticks(&timer, &forms::Timer::Tick);
  timer.setInterval(5);
  EXPECT_TRUE(ticks.wait(2000));
  timer.setInterval(0);
  const auto seen = ticks.count();
  QTest::qWait(30);
  EXPECT_EQ(ticks.count(), seen);
}

TEST(Timer, ManualTimerTicksOnlyWhenFired) {
  forms::Timer timer;
  timer.setManual(true);
  QSignalSpy ticks(&timer, &forms::Timer::Tick);
  timer.setInterval(5);
  QTest::qWait(30);
  EXPECT_EQ(ticks.count(), 0);
  EXPECT_TRUE(timer.fire());
  EXPECT_EQ(ticks.count(), 1);
  timer.setEnabled(false);
  EXPECT_FALSE(timer.fire());
  EXPECT_EQ(ticks.count(), 1);
}

}  // namespace

namespace {

// A one-shot that is armed again and again before its time is up still fires:
// the same interval leaves the count running. Another interval starts it anew.
TEST(Timer, SettingTheSameIntervalKeepsTheCountRunning) {
  forms::Timer timer;
  QSignalSpy ticks(&timer, &forms::Timer::Tick);
  timer.setInterval(200);
  QTimer rearm;
  QObject::connect(&rearm, &QTimer::timeout, [&] { timer.setInterval(200); });
  rearm.start(20);
  EXPECT_TRUE(ticks.wait(5000)) << "re-arming with the same interval restarted the count";
}

TEST(Timer, AnotherIntervalRestartsTheCount) {
  forms::Timer timer;
  QSignalSpy ticks(&timer, &forms::Timer::Tick);
  timer.setInterval(60000);
  timer.setInterval(5);
  EXPECT_TRUE(ticks.wait(2000));
  timer.setInterval(0);
  timer.setInterval(5);
  EXPECT_TRUE(ticks.wait(2000)) << "armed again after idle";
}

}  // namespace
