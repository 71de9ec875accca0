/*
 * Tests forms::Slider, whose inner slider is reached through control(). Values set from code are
 * checked against the range and raise no events. Keys, mouse, wheel and drag on the control raise
 * Scroll for each change and Click for a mouse press. The fixture starts each test at 100 in 0 to
 * 200, with spies on both signals.
 */
#include <QLayout>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "forms/RuntimeError.h"
#include "forms/Slider.h"

namespace {

struct SliderFixture : ::testing::Test {
  SliderFixture() {
    slider.resize(200, 24);
    slider.setMax(200);
    slider.setValue(100);
    slider.show();
    // Activating the layout gives the control its size now, so positions from width() and height()
    // land where expected.
    slider.layout()->activate();
    slider.control()->setFocus();
  }
  forms::Slider slider;
  QSignalSpy scrolls{&slider, &forms::Slider::Scroll};
  QSignalSpy clicks{&slider, &forms::Slider::Click};
};

TEST_F(SliderFixture, RefusesValuesOutsideItsRangeWithError380AndKeepsTheOldValue) {
  for (int bad : {-1, 201, -5, 1000}) {
    try {
      slider.setValue(bad);
      ADD_FAILURE() << "value " << bad << " was accepted";
    } catch (const forms::RuntimeError& error) {
      EXPECT_EQ(error.number(), forms::kInvalidPropertyValue) << bad;
    }
    EXPECT_EQ(slider.Value(), 100) << bad;
  }
  for (int good : {0, 200, 37}) {
    slider.setValue(good);
    EXPECT_EQ(slider.Value(), good);
  }
}

TEST_F(SliderFixture, ValuesSetFromCodeRaiseNoEvents) {
  slider.setValue(5);
  // Lowering the maximum below 5 clamps the value to 3, and that change also raises nothing.
  slider.setMax(3);  // clamps the value, still from code
  slider.setValue(0);
  EXPECT_EQ(scrolls.count(), 0);
  EXPECT_EQ(clicks.count(), 0);
}

struct KeyCase {
  Qt::Key key;
  int expected;
};

TEST_F(SliderFixture, EachKeyMoveRaisesOneScrollWithTheNewValue) {
  // One step is 1 and a page is 5. From 100, Right gives 101, and after Left brings it back to
  // 100, PageUp gives 105.
  const KeyCase cases[] = {{Qt::Key_Right, 101}, {Qt::Key_Left, 100}, {Qt::Key_PageUp, 105},
                           {Qt::Key_PageDown, 100}, {Qt::Key_End, 200}, {Qt::Key_Home, 0}};
  int expectedScrolls = 0;
  for (const auto& c : cases) {
    std::vector<int> seen;
    // Records Value() at the moment each Scroll fires, so the new value must already be set when
    // the signal is raised.
    auto connection = QObject::connect(&slider, &forms::Slider::Scroll, [&] { seen.push_back(slider.Value()); });
    QTest::keyClick(slider.control(), c.key);
    QObject::disconnect(connection);
    ++expectedScrolls;
    EXPECT_EQ(seen, std::vector<int>{c.expected}) << c.key;
  }
  EXPECT_EQ(scrolls.count(), expectedScrolls);
  EXPECT_EQ(clicks.count(), 0);
}

TEST_F(SliderFixture, MouseInTheTrackScrollsAndClicks) {
  // A press 3 pixels from the right end lands in the track right of the handle and moves one page,
  // from 100 to 105.
  QTest::mouseClick(slider.control(), Qt::LeftButton, {}, QPoint(slider.control()->width() - 3, slider.control()->height() / 2));
  EXPECT_EQ(slider.Value(), 105);
  EXPECT_EQ(scrolls.count(), 1);
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(SliderFixture, WheelScrolls) {
  const QPointF at(100, slider.control()->height() / 2);
  QWheelEvent wheel(at, slider.control()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(slider.control(), &wheel);
  EXPECT_NE(slider.Value(), 100);
  EXPECT_EQ(scrolls.count(), 1);
}

TEST_F(SliderFixture, DragRaisesScrollForEveryMove) {
  auto* control = slider.control();
  slider.setValue(0);
  const int y = control->height() / 2;
  QTest::mousePress(control, Qt::LeftButton, {}, QPoint(4, y));
  for (int x : {40, 80, 120}) QTest::mouseMove(control, QPoint(x, y));
  QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(120, y));
  EXPECT_GE(scrolls.count(), 3);
  EXPECT_GT(slider.Value(), 0);
  EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
