// The once-a-second tick and the automatic advance.
#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "fakes.h"
#include "forms/FileListBox.h"
#include "forms/Slider.h"
#include "forms/Timer.h"

using namespace testing_support;

namespace {

// One row per tick: the length and position the component reports, the seek bar value expected,
// both label texts, and whether the tick counts as the end, which means one stop call and Timer2
// armed at 1000 ms.
struct TickCase {
  double duration, position;
  int value;
  const char* played;
  const char* left;
  bool ends;
};

TEST(Tick, ShowsThePositionAndStopsInTheLastSecond) {
  // The rows fit the seek bar taking the position rounded half to even (10.5 gives 10, 10.6 gives
  // 11, 11.5 gives 12), while the labels use whole seconds: left is whole seconds of the length
  // minus whole seconds played, so 200.4 and 11.5 give 200 - 11 = 189. The end rows are those
  // where this reaches 0, as 200.9 and 200.0 give 200 - 200.
  const TickCase cases[] = {
      {200.4, 10.4, 10, "10 sec played", "190 sec left to play", false},
      {200.4, 10.5, 10, "10 sec played", "190 sec left to play", false},
      {200.4, 10.6, 11, "10 sec played", "190 sec left to play", false},
      {200.4, 11.5, 12, "11 sec played", "189 sec left to play", false},
      {200.4, 37.8, 38, "37 sec played", "163 sec left to play", false},
      {200.9, 199.9, 200, "199 sec played", "1 sec left to play", false},
      {200.9, 200.0, 200, "200 sec played", "0 sec left to play", true},
      {0.6, 0.0, 0, "0 sec played", "0 sec left to play", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.position << " of " << c.duration);
    LoadedWindow t(c.duration);
    auto& w = t.w;
    auto& f = *w.form;
    // Play first, so the tick sees a playing file; the position is set afterwards so the tick
    // reads it and not the value play left behind.
    f.Command1_Click();
    w.component.position = c.position;
    EXPECT_TRUE(f.Timer1->fire());
    // The seek bar is checked only for rows that do not end.
    if (!c.ends) {
      EXPECT_EQ(f.slider->Value(), c.value) << c.position;
    }
    EXPECT_EQ(f.Label2->text(), c.played) << c.position;
    EXPECT_EQ(f.Label3->text(), c.left) << c.position;
    // Stop is called only in the tick that meets the end, and that tick arms the advance timer.
    EXPECT_EQ(w.component.count("stop"), c.ends ? 1 : 0) << c.position;
    EXPECT_EQ(f.Timer2->Interval(), c.ends ? 1000 : 0) << c.position;
  }
}

// With an empty folder there is nothing to play: several ticks in a row must leave zeros, never
// arm the advance and never show a message.
TEST(Tick, WithNoFileShowsZerosAndArmsNothing) {
  TempFolder folder;
  Window w(folder.path());
  auto& f = *w.form;
  // fire() reports whether a tick ran, so true here means the timer was still live.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(f.Timer1->fire());
  EXPECT_EQ(f.slider->Value(), 0);
  EXPECT_EQ(f.Label2->text(), "0 sec played");
  EXPECT_EQ(f.Label3->text(), "0 sec left to play");
  EXPECT_EQ(f.Timer2->Interval(), 0);
  EXPECT_TRUE(w.boxes.shown.empty());
}

// A length of 5.2 and a position of 5.1 give 5 - 5 = 0 whole seconds left, so this tick tries to
// stop, and the scripted stop fails.
TEST(Tick, AFailedStopStillArmsTheAdvanceAfterItsMessage) {
  LoadedWindow t(5.2);
  auto& w = t.w;
  auto& f = *w.form;
  w.component.position = 5.1;
  w.component.failures["stop"] = player::kUnspecifiedFailure;
  int intervalWhileBoxOpen = -1;
  // Runs while the message box is open; it records Timer2's interval at that moment.
  w.boxes.whileOpen = [&] { intervalWhileBoxOpen = f.Timer2->Interval(); };
  ASSERT_TRUE(f.Timer1->fire());
  ASSERT_EQ(w.boxes.shown.size(), 1u);
  EXPECT_EQ(w.boxes.shown[0].prompt, "You didn't select a file, or speaker is busy!");
  // The interval is still 0 while the box is open, so the advance is armed only after the message
  // is dismissed.
  EXPECT_EQ(intervalWhileBoxOpen, 0);
  EXPECT_EQ(f.Timer2->Interval(), 1000);
}

// The advance over a list of `entries` files, one of which is selected.
struct AdvanceCase {
  // Label printed in failure messages and in the trace.
  const char* what;
  int entries;
  // List index before the advance; -1 leaves nothing selected.
  int selected;
  bool random;
  // The one value the scripted random source hands out.
  float draw;
  int expectedIndex;
  int loads;  // files handed to the component by the advance
  bool plays;
};

TEST(Advance, MovesToTheNextOrARandomEntryAndDisarms) {
  // The rows fit the advance stepping to the next entry and loading it, then, when Random is
  // checked and floor(draw x entries) differs from that entry, loading the pick as a second file.
  // For example, 4 entries, selection 0 and draw 0.75 give next 1, then pick 3, so 2 loads; draw
  // 0.26 gives pick 1, equal to the next, so 1 load. On the last entry, Random or not, nothing is
  // loaded or played.
  const AdvanceCase cases[] = {
      {"next entry", 3, 0, false, 0.9f, 1, 1, true},
      {"last entry", 3, 2, false, 0.1f, 2, 0, false},
      {"last entry in random mode", 3, 2, true, 0.1f, 2, 0, false},
      {"nothing selected", 3, -1, false, 0.5f, 0, 1, true},
      {"empty list", 0, -1, false, 0.5f, -1, 0, false},
      {"random pick", 4, 0, true, 0.75f, 3, 2, true},
      {"random pick of the first", 4, 1, true, 0.0f, 0, 2, true},
      {"random pick equal to the next", 4, 0, true, 0.26f, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    for (int i = 0; i < c.entries; ++i) names.push_back("song " + std::to_string(i) + ".mp3");
    TempFolder folder(names);
    Window w(folder.path());
    auto& f = *w.form;
    for (const auto& name : names) w.component.durations[folder.file(name)] = 60;
    if (c.selected >= 0) f.File1->setListIndex(c.selected);
    f.Check1->setChecked(c.random);
    w.random.draws = {c.draw};
    // Drops the calls made while loading the window, so only the advance's file loads are counted.
    w.component.calls.clear();
    // Arms the advance as a tick at the end would.
    f.Timer2->setInterval(1000);
    EXPECT_TRUE(f.Timer2->fire());
    EXPECT_EQ(f.File1->ListIndex(), c.expectedIndex) << c.what;
    int loads = 0;
    // A load is any recorded call that starts with "file ".
    for (const auto& call : w.component.calls) loads += call.rfind("file ", 0) == 0;
    EXPECT_EQ(loads, c.loads) << c.what;
    EXPECT_EQ(w.component.count("play"), c.plays ? 1 : 0) << c.what;
    // Exactly one value is drawn whenever the advance loads anything, and none when it stays put.
    EXPECT_EQ(w.random.drawn, c.loads > 0 ? 1 : 0) << c.what << ": a draw at every advance";
    // The advance disarms itself after one run, whatever the case.
    EXPECT_EQ(f.Timer2->Interval(), 0) << c.what;
    if (c.plays) {
      EXPECT_EQ(transportStates(f), "off on on on on") << c.what;
    }
  }
}

// The draw is taken even while Random is unchecked and is then ignored. Checked, from entry 0 of
// 3, the second draw gives floor(0.9 x 3) = 2.
TEST(Advance, DrawsEvenWithRandomUnchecked) {
  TempFolder folder({"a.mp3", "b.mp3", "c.mp3"});
  Window w(folder.path());
  auto& f = *w.form;
  for (auto n : {"a.mp3", "b.mp3", "c.mp3"}) w.component.durations[folder.file(n)] = 10;
  f.File1->setListIndex(0);
  w.random.draws = {0.9f, 0.9f};
  f.Timer2->setInterval(1000);
  // Unchecked: the draw is used up and the selection only steps from 0 to 1.
  f.Timer2->fire();
  EXPECT_EQ(w.random.drawn, 1);
  EXPECT_EQ(f.File1->ListIndex(), 1);
  f.Check1->setChecked(true);
  f.File1->setListIndex(0);
  f.Timer2->setInterval(1000);
  f.Timer2->fire();
  EXPECT_EQ(w.random.drawn, 2);
  EXPECT_EQ(f.File1->ListIndex(), 2) << "the second draw, 0.9 x 3";
}

// On the window's own timers: the file under a second meets the end test at every
// tick, and each tick arms the advance again; the advance still comes.
TEST(Advance, AFileUnderASecondPlaysAndTheNextEntryFollows) {
  TempFolder folder({"a.mp3", "b.mp3"});
  // The form runs its real timers here, so waiting in the event loop lets Timer1 and Timer2 fire
  // on their own.
  Window w(folder.path(), 0, nullptr, false);
  auto& f = *w.form;
  // 0.6 s has 0 whole seconds, so it meets the end test at the first tick.
  w.component.durations[folder.file("a.mp3")] = 0.6;
  w.component.durations[folder.file("b.mp3")] = 60;
  f.File1->setListIndex(0);
  f.Command1_Click();
  ASSERT_EQ(w.component.count("play"), 1);
  // qWaitFor keeps processing events for up to 10 seconds until the second file is selected and
  // playing.
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.File1->ListIndex() == 1 && w.component.count("play") == 2; }, 10000))
      << "the advance never came";
  // At least one stop: the ticks that come before the advance runs may each stop again.
  EXPECT_GE(w.component.count("stop"), 1) << "the short file was stopped at its end";
  EXPECT_EQ(transportStates(f), "off on on on on");
  EXPECT_TRUE(w.boxes.shown.empty());
}

// A list longer than 32,767 entries: every random pick is an entry of the list.
TEST(Advance, RandomPicksInALongListStayInTheList) {
  // Above 32,767, so the picks must reach indexes beyond 16-bit signed range.
  constexpr int kEntries = 32770;
  std::vector<std::string> names;
  // Zero-padded names, so sorting by name keeps the numeric order.
  for (int i = 0; i < kEntries; ++i) names.push_back(QString::asprintf("%05d.mp3", i).toStdString());
  TempFolder folder(names);
  Window w(folder.path());
  auto& f = *w.form;
  ASSERT_EQ(f.File1->ListCount(), kEntries);
  for (const auto& name : names) w.component.durations[folder.file(name)] = 60;
  f.Check1->setChecked(true);
  struct PickCase {
    float draw;
    int index;
  };
  // 0.99999 x 32770 = 32769.67 gives 32769. The largest float below one must still give the last
  // entry, 32769, never 32770. 0.5 x 32770 = 16385.
  const PickCase cases[] = {{0.99999f, 32769}, {0.99999994f, kEntries - 1}, {0.5f, 16385}, {0.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.draw);
    // Selection 100 makes the next entry 101, so every pick here differs from the step.
    f.File1->setListIndex(100);
    w.boxes.shown.clear();
    w.random.draws = {c.draw};
    f.Timer2->setInterval(1000);
    EXPECT_TRUE(f.Timer2->fire());
    EXPECT_EQ(f.File1->ListIndex(), c.index);
    EXPECT_EQ(w.component.calls.back(), "play");
    // Google Test builds the message only when the check fails, so element 0 is read only when a
    // box was shown.
    EXPECT_TRUE(w.boxes.shown.empty()) << w.boxes.shown[0].prompt.toStdString();
    EXPECT_EQ(f.Timer2->Interval(), 0);
  }
}

// Two fresh generators must give the same sequence, every value must lie in [0, 1), and the
// sequence must not be constant.
TEST(RandomGenerator, SameStartEveryRunAndDrawsBelowOne) {
  player::RandomGenerator first, second;
  bool varied = false;
  float previous = -1;
  for (int i = 0; i < 10000; ++i) {
    const float a = first.next();
    ASSERT_EQ(a, second.next());
    ASSERT_GE(a, 0.0f);
    ASSERT_LT(a, 1.0f);
    varied |= previous >= 0 && a != previous;
    previous = a;
  }
  EXPECT_TRUE(varied);
}

TEST(RandomGenerator, PicksAreSpreadOverTheList) {
  player::RandomGenerator random;
  int counts[7] = {};
  // Scales 70,000 draws into 7 bins with floor(draw x 7); each bin must land within 600 of 10,000.
  for (int i = 0; i < 70000; ++i) ++counts[static_cast<int>(std::floor(random.next() * 7.0f))];
  for (int count : counts) EXPECT_NEAR(count, 10000, 600);
}

}  // namespace
