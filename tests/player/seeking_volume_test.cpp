// Seeking with the seek bar, the start and end buttons and the 5-second steps;
// the volume slider, its buttons and the mixer.
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include "fakes.h"
#include "forms/FileListBox.h"
#include "forms/Slider.h"
#include "forms/Timer.h"

using namespace testing_support;

namespace {

// One step case: the seek bar's value and the component's position before the step, the direction,
// and whether the step is refused.
struct StepCase {
  const char* what;
  double duration;
  int value;       // the seek bar before the step
  double position; // the component before the step
  int direction;
  bool refused;
  int newValue;
  const char* handed;  // the position handed to the component
};

TEST(FiveSecondSteps, TheSeekBarDecidesAndTheComponentMovesFromItsOwnPosition) {
  // A back step is refused when value − 5 would fall below 0, a forward step when value + 5
  // exceeds Max; 200.4 rounds to a Max of 200, so 195 may step but 196 may not, while 200.6 gives
  // 201. Allowed steps hand the component its own position ± 5, as 4.6 − 5 = −0.4.
  const StepCase cases[] = {
      {"back at 0", 200.4, 0, 0.3, -1, true, 0, nullptr},
      {"back at 5, position 4.6", 200.4, 5, 4.6, -1, false, 0, "-0.4"},
      {"back at 4", 200.4, 4, 4.4, -1, true, 4, nullptr},
      {"forward at 195", 200.4, 195, 195.2, +1, false, 200, "200.2"},
      {"forward at 196", 200.4, 196, 196.0, +1, true, 196, nullptr},
      {"forward past the end", 200.6, 196, 196.4, +1, false, 201, "201.4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedWindow t(c.duration);
    auto& f = *t.w.form;
    f.slider->setValue(c.value);
    t.w.component.position = c.position;
    // The buttons' states are taken first so the step can be shown to leave them as they were.
    const std::string before = transportStates(f);
    if (c.direction < 0) {
      QTest::mouseClick(f.Command7, Qt::LeftButton);
    } else {
      QTest::mouseClick(f.Command5, Qt::LeftButton);
    }
    EXPECT_EQ(f.slider->Value(), c.newValue) << c.what;
    EXPECT_EQ(transportStates(f), before) << c.what;
    if (c.refused) {
      // Reads of the position are not recorded, so an empty list means no position was set.
      EXPECT_TRUE(t.w.component.calls.empty()) << c.what;
      EXPECT_EQ(t.w.boxes.shown.size(), 1u) << c.what;
      if (t.w.boxes.shown.empty()) continue;
      EXPECT_EQ(t.w.boxes.shown[0].prompt, "You can't go further!");
      EXPECT_EQ(t.w.boxes.shown[0].title, "error");
      EXPECT_EQ(t.w.boxes.shown[0].style, forms::kExclamation + forms::kOkOnly);
    } else {
      EXPECT_TRUE(t.w.boxes.shown.empty()) << c.what;
      EXPECT_EQ(t.w.component.calls, std::vector<std::string>{std::string("position ") + c.handed}) << c.what;
    }
  }
}

TEST(FiveSecondSteps, AComponentFailureShowsNothingAndTheSeekBarKeepsItsMove) {
  LoadedWindow t(100);
  auto& f = *t.w.form;
  f.slider->setValue(50);
  t.w.component.failures["position?"] = player::kUnspecifiedFailure;
  f.Command5_Click();
  // The seek bar moves before the position is read, so the failed read leaves it at 55, and the
  // failure shows no box.
  EXPECT_EQ(f.slider->Value(), 55);
  EXPECT_TRUE(t.w.boxes.shown.empty());
}

TEST(Seeking, TheSeekBarSetsThePositionToItsWholeSeconds) {
  LoadedWindow t(200.6);
  auto& f = *t.w.form;
  f.show();
  f.slider->setValue(36);
  // Right moves 36 to 37 and End to Max, 201 for 200.6; each hands the whole-second value.
  QTest::keyClick(f.slider->control(), Qt::Key_Right);
  QTest::keyClick(f.slider->control(), Qt::Key_End);
  EXPECT_EQ(t.w.component.calls, (std::vector<std::string>{"position 37", "position 201"}));
}

TEST(Seeking, StartAndEndMoveThePositionAndEnableTheStopSide) {
  LoadedWindow t(200.4);
  auto& f = *t.w.form;
  f.Command1_Click();
  f.Command2_Click();  // paused
  t.w.component.position = 80.2;
  f.slider->setValue(80);
  f.Command6_Click();
  EXPECT_EQ(f.slider->Value(), 0);
  EXPECT_EQ(t.w.component.position, 0.0);
  // Go to start rewinds without stopping: even paused, every transport button is on.
  EXPECT_EQ(transportStates(f), "on on on on on");
  f.Command12_Click();
  EXPECT_EQ(f.slider->Value(), 200);
  EXPECT_EQ(t.w.component.position, 200.4) << "the duration as read, not rounded";
  EXPECT_EQ(t.w.component.count("play") + t.w.component.count("stop"), 1) << "only the earlier play";
}

TEST(Seeking, GoToEndWhilePausedStopsAtTheNextTickAndPlaysTheNextEntry) {
  TempFolder folder({"a.mp3", "b.mp3"});
  Window w(folder.path());
  auto& f = *w.form;
  w.component.durations[folder.file("a.mp3")] = 200.4;
  w.component.durations[folder.file("b.mp3")] = 30;
  f.File1->setListIndex(0);
  f.Command1_Click();
  f.Command2_Click();
  f.Command12_Click();
  // With the position at the end, this tick stops the file and arms the advance at 1000 ms.
  f.Timer1->fire();
  EXPECT_EQ(w.component.count("stop"), 1);
  EXPECT_EQ(f.Timer2->Interval(), 1000);
  // The advance selects b.mp3 and plays it, the second play counted.
  f.Timer2->fire();
  EXPECT_EQ(f.File1->FileName(), "b.mp3");
  EXPECT_EQ(w.component.count("play"), 2);
}

struct VolumeCase {
  int value;
  int up, down;  // the slider after each button
};

TEST(Volume, ButtonsStepBy500WithinTheRangeAndAlwaysWriteTheVolume) {
  // Up adds 500 capped at 5000, down subtracts 500 floored at 0, minimum goes to 0; the component
  // always gets the slider value − 5000, so 4499 up writes −1.
  const VolumeCase cases[] = {{0, 500, 0},       {4499, 4999, 3999}, {4500, 5000, 4000},
                              {5000, 5000, 4500}, {501, 1001, 1},     {500, 1000, 0}};
  for (const auto& c : cases) {
    for (auto [button, expected] : {std::pair{"up", c.up}, {"down", c.down}, {"minimum", 0}}) {
      // Each button is tried on a fresh window so the calls list holds just its one write.
      TempFolder folder;
      Window w(folder.path());
      auto& f = *w.form;
      f.Slider3->setValue(c.value);
      const std::string name = button;
      if (name == "up") QTest::mouseClick(f.Command9, Qt::LeftButton);
      if (name == "down") QTest::mouseClick(f.Command8, Qt::LeftButton);
      if (name == "minimum") QTest::mouseClick(f.Command10, Qt::LeftButton);
      EXPECT_EQ(f.Slider3->Value(), expected) << name << " from " << c.value;
      EXPECT_EQ(w.component.calls, std::vector<std::string>{"volume " + std::to_string(expected - 5000)})
          << name << " from " << c.value;
    }
  }
}

TEST(Volume, EveryUserMoveOfTheSliderWritesTheVolume) {
  TempFolder folder;
  Window w(folder.path());
  auto& f = *w.form;
  f.show();
  // Setting the value by code writes nothing: the first write is the key press's −2999, for 2001.
  f.Slider3->setValue(2000);
  QTest::keyClick(f.Slider3->control(), Qt::Key_Right);
  QTest::keyClick(f.Slider3->control(), Qt::Key_Left);
  // A click near the left end of the groove moves to 1995 and writes −3005 twice.
  QTest::mouseClick(f.Slider3->control(), Qt::LeftButton, {}, QPoint(2, f.Slider3->control()->height() / 2));
  EXPECT_EQ(w.component.calls,
            (std::vector<std::string>{"volume -2999", "volume -3000", "volume -3005", "volume -3005"}));
}

TEST(Volume, CtrlGHidesAndShowsTheSliderWhoseButtonsStillWork) {
  TempFolder folder;
  // A start volume of −1000 shows as 4000 on the slider.
  Window w(folder.path(), -1000);
  auto& f = *w.form;
  f.show();
  f.activateWindow();
  // Ctrl+G goes to the active window, so the test waits for it first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QTest::keyClick(&f, Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(f.Slider3->isHidden());
  EXPECT_TRUE(f.Label5->isHidden());
  QTest::mouseClick(f.Command8, Qt::LeftButton);
  // Down works with the slider hidden: 4000 − 500 = 3500, written as −1500.
  EXPECT_EQ(w.component.volume, -1500);
  QTest::keyClick(&f, Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(f.Slider3->isHidden());
  EXPECT_FALSE(f.Label5->isHidden());
  EXPECT_EQ(f.Slider3->Value(), 3500);
  EXPECT_FALSE(f.Command8->isHidden());
}

struct MixerCase {
  const char* what;
  std::vector<bool> starts;  // what each start answers
  bool alsamixerInstalled;
  std::vector<QString> tried;
  bool warns;
};

TEST(Mixer, TriesTheDesktopMixerThenTheTerminalMixerThenWarns) {
  // Starts answer in order: pavucontrol first, then the terminal running alsamixer, tried only
  // when alsamixer is installed; a warning naming both follows when neither starts.
  const MixerCase cases[] = {
      {"desktop mixer", {true}, true, {"pavucontrol"}, false},
      {"terminal mixer", {false, true}, true, {"pavucontrol", "x-terminal-emulator -e alsamixer"}, false},
      {"neither starts", {false, false}, true, {"pavucontrol", "x-terminal-emulator -e alsamixer"}, true},
      // A terminal would start, and close at once with nothing to run.
      {"no alsamixer", {false, true}, false, {"pavucontrol"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    Window w(folder.path());
    w.starter.results = c.starts;
    // Emptying installed leaves alsamixer missing, so the terminal is never tried even though its
    // start would succeed.
    if (!c.alsamixerInstalled) w.starter.installed.clear();
    w.form->ads->trigger();
    EXPECT_EQ(w.starter.tried, c.tried);
    EXPECT_EQ(w.boxes.shown.size(), c.warns ? 1u : 0u);
    if (c.warns && !w.boxes.shown.empty()) {
      EXPECT_TRUE(w.boxes.shown[0].prompt.contains("pavucontrol"));
      EXPECT_TRUE(w.boxes.shown[0].prompt.contains("alsamixer"));
      EXPECT_EQ(w.boxes.shown[0].style, forms::kExclamation + forms::kOkOnly);
    }
  }
}

}  // namespace
