// Play, pause and stop, with the component failing as a test scripts it.
#include <QPushButton>

#include <gtest/gtest.h>

#include "fakes.h"
#include "forms/FileListBox.h"
#include "forms/Slider.h"

using namespace testing_support;

namespace {

// Fixture holding a window with a 183.4 s file loaded.
struct Loaded : ::testing::Test, LoadedWindow {
  Loaded() : LoadedWindow(183.4) {}
};

// Play enables the other transport buttons and sets the seek bar maximum to the rounded length,
// 183. A second pause still calls the component. Stop moves the seek bar and the component back to
// 0.
TEST_F(Loaded, EachButtonLeavesTheTransportAsItsTableSays) {
  auto& f = *w.form;
  f.Command1_Click();
  EXPECT_EQ(transportStates(f), "off on on on on");
  EXPECT_EQ(f.slider->Max(), 183);
  f.Command2_Click();
  EXPECT_EQ(transportStates(f), "on on on on on");
  f.Command2_Click();
  EXPECT_EQ(w.component.count("pause"), 2);
  f.slider->setValue(50);
  w.component.position = 50;
  f.Command3_Click();
  EXPECT_EQ(transportStates(f), "on off off off off");
  EXPECT_EQ(f.slider->Value(), 0);
  EXPECT_EQ(w.component.calls.back(), "position 0");
  EXPECT_TRUE(w.boxes.shown.empty());
}

// Halves round to even: 2.5 gives 2 and 3.5 gives 4.
TEST(Transport, MaxFollowsTheDurationRoundedHalfToEven) {
  const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {183.4, 183}, {183.6, 184}};
  for (auto [duration, max] : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << duration);
    LoadedWindow t(duration);
    auto& w = t.w;
    // Clearing the maximum first proves that play sets it again.
    w.form->slider->setMax(0);
    w.form->Command1_Click();
    EXPECT_EQ(w.form->slider->Max(), max) << duration;
  }
}

struct FailureCase {
  const char* button;
  const char* call;   // the scripted failing call
  int number;
  const char* message;  // nullptr: no message
};

// Only kUnspecifiedFailure brings up the button's message; any other number, or a failure in the
// duration call made during play, fails silently. In every case the buttons and the seek bar stay
// as they were.
TEST(Transport, OnlyTheUnspecifiedFailureShowsTheButtonsMessage) {
  const FailureCase cases[] = {
      {"play", "play", player::kUnspecifiedFailure, "You didn't select a file, or you are stupid!"},
      {"pause", "pause", player::kUnspecifiedFailure, "You didn't select a file, or you are stupid!"},
      {"stop", "stop", player::kUnspecifiedFailure, "You didn't select a file, or speaker is busy!"},
      {"play", "play", 5, nullptr},
      {"stop", "stop", 91, nullptr},
      {"play", "duration", 7, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " failing in " << c.call << " with " << c.number);
    LoadedWindow t(100);
    auto& w = t.w;
    auto& f = *w.form;
    // A nonzero value, so a failed stop can be seen leaving it in place.
    f.slider->setValue(7);
    const std::string before = transportStates(f);
    w.component.failures[c.call] = c.number;
    if (std::string(c.button) == "play") f.Command1_Click();
    if (std::string(c.button) == "pause") f.Command2_Click();
    if (std::string(c.button) == "stop") f.Command3_Click();
    EXPECT_EQ(transportStates(f), before) << c.button << " " << c.number << ": no button changes";
    EXPECT_EQ(f.slider->Value(), 7) << "a failed stop leaves the seek bar";
    if (c.message) {
      EXPECT_EQ(w.boxes.shown.size(), 1u) << c.button;
      // Skips the prompt checks when no box was shown, so element 0 is never read from an empty
      // list.
      if (w.boxes.shown.empty()) continue;
      EXPECT_EQ(w.boxes.shown[0].prompt, c.message);
      EXPECT_EQ(w.boxes.shown[0].title, "Error");
      // The style is the sum of the two flags.
      EXPECT_EQ(w.boxes.shown[0].style, forms::kExclamation + forms::kOkOnly);
    } else {
      EXPECT_TRUE(w.boxes.shown.empty()) << c.button << " " << c.number;
    }
  }
}

// With nothing to load, play still sets the maximum (0 here) before it fails, shows one warning,
// and leaves the start-up transport state.
TEST(Transport, PlayWithoutAFileKeepsTheNewMaxAndWarnsOnce) {
  TempFolder folder;
  Window w(folder.path());
  w.form->Command1_Click();
  ASSERT_EQ(w.boxes.shown.size(), 1u);
  EXPECT_EQ(w.form->slider->Max(), 0) << "Max was set before play failed";
  EXPECT_EQ(transportStates(*w.form), "on off off off off");
}

}  // namespace
