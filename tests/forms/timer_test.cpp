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
