// The window on the real engine, playing real files on the silent output with a
// clock the test drives: each file stops at its end and the next one plays.
#include <QLabel>
#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "fakes.h"
#include "forms/FileListBox.h"
#include "forms/Timer.h"
#include "media/Clock.h"
#include "media/Engine.h"
#include "player/EngineComponent.h"

using namespace testing_support;
using namespace std::chrono_literals;

namespace {

// The window on an engine playing silently on a clock the test advances, in a
// folder holding copies of the named fixtures.
struct EngineWindow {
  explicit EngineWindow(std::initializer_list<const char*> fixtures) : copied(copyInto(folder, fixtures)) {}

  static bool copyInto(const TempFolder& folder, std::initializer_list<const char*> fixtures) {
    for (auto name : fixtures) {
      std::filesystem::copy_file(std::string(TUNEWHIRL_FIXTURES) + "/" + name, folder.file(name));
    }
    return true;
  }

  TempFolder folder;
  bool copied;  // before the window, which lists the folder when it starts
  media::ManualClock clock;
  media::Engine engine{{.output = media::OutputChoice::Null, .clock = &clock}};
  player::EngineComponent mp1{engine};
  Window w{folder.path(), 0, &mp1};
};

TEST(WindowOnTheEngine, PlaysEachFileToItsEndAndMovesOnUntilTheLast) {
  EngineWindow t({"short-1.mp3", "short-2.mp3", "short-3.mp3"});
  auto& [folder, copied, clock, engine, mp1, w] = t;
  auto& f = *w.form;

  f.File1->setListIndex(0);
  f.File1_DblClick();
  ASSERT_TRUE(w.boxes.shown.empty()) << w.boxes.shown[0].prompt.toStdString();

  // One entry a second: which file was selected and what the tick showed.
  std::vector<std::string> seen;
  for (int second = 1; second <= 12; ++second) {
    const bool advanceDue = f.Timer2->Interval() > 0;
    clock.advance(1s);
    if (advanceDue) f.Timer2->fire();
    f.Timer1->fire();
    seen.push_back(f.File1->FileName() + " " + f.Label2->text().toStdString());
  }
  const std::vector<std::string> expected = {
      "short-1.mp3 1 sec played",  // 1.5 s long: its last second, stopped
      "short-2.mp3 0 sec played",  // the advance loaded and started the next
      "short-2.mp3 1 sec played",
      "short-2.mp3 2 sec played",  // 2.2 s: stopped
      "short-3.mp3 0 sec played",
      "short-3.mp3 1 sec played",
      "short-3.mp3 2 sec played",
      "short-3.mp3 3 sec played",  // 3.1 s: stopped; the last entry, so nothing follows
      "short-3.mp3 0 sec played",
      "short-3.mp3 0 sec played",
      "short-3.mp3 0 sec played",
      "short-3.mp3 0 sec played",
  };
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(w.boxes.shown.empty());
  EXPECT_EQ(transportStates(f), "on off off off off");
}

// Go to end, while playing and while paused: the next tick stops the file and a
// second later the next entry plays. Go to start rewinds without stopping.
TEST(WindowOnTheEngine, GoToEndEndsTheFileAtTheNextTickAndGoToStartRewinds) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "playing");
    EngineWindow t({"short-2.mp3", "short-3.mp3"});
    auto& [folder, copied, clock, engine, mp1, w] = t;
    auto& f = *w.form;
    f.File1->setListIndex(1);  // short-3, 3.1 s
    f.Command1_Click();
    clock.advance(1s);
    f.Command6_Click();
    EXPECT_EQ(mp1.CurrentPosition(), 0.0) << paused;
    EXPECT_EQ(transportStates(f), "off on on on on");
    f.File1->setListIndex(0);  // short-2, 2.2 s
    f.Command1_Click();
    if (paused) f.Command2_Click();
    f.Command12_Click();
    EXPECT_EQ(mp1.CurrentPosition(), mp1.Duration());
    clock.advance(1s);
    f.Timer1->fire();
    EXPECT_EQ(transportStates(f), "on off off off off") << paused;
    EXPECT_EQ(mp1.CurrentPosition(), 0.0);
    EXPECT_EQ(f.Timer2->Interval(), 1000);
    clock.advance(1s);
    f.Timer2->fire();
    EXPECT_EQ(f.File1->FileName(), "short-3.mp3") << paused;
    clock.advance(1s);
    EXPECT_NEAR(mp1.CurrentPosition(), 1.0, 1e-6) << "the next entry plays";
    EXPECT_TRUE(w.boxes.shown.empty());
  }
}

TEST(WindowOnTheEngine, ARefusedFileLeavesNothingLoaded) {
  EngineWindow t({"empty.mp3"});
  auto& w = t.w;
  w.form->File1->setListIndex(0);
  ASSERT_EQ(w.boxes.shown.size(), 1u);
  EXPECT_TRUE(w.boxes.shown[0].prompt.contains("empty.mp3"));
  EXPECT_EQ(w.form->Label4->text(), "0 sec duration");
  w.form->Timer1->fire();
  EXPECT_EQ(w.form->Label2->text(), "0 sec played");
  EXPECT_EQ(w.form->Label3->text(), "0 sec left to play");
  w.form->Command1_Click();
  EXPECT_EQ(w.boxes.shown.back().prompt, "You didn't select a file, or you are stupid!");
}

// The engine's errors reach the handlers with the component's numbers.
TEST(EngineComponent, GivesTheEngineErrorsTheComponentsNumbers) {
  media::ManualClock clock;
  media::Engine engine{{.output = media::OutputChoice::Null, .clock = &clock}};
  player::EngineComponent mp1{engine};
  const auto numberOf = [](auto&& call) {
    try {
      call();
    } catch (const forms::RuntimeError& error) {
      return error.number();
    }
    return 0;
  };
  EXPECT_EQ(numberOf([&] { mp1.Play(); }), player::kUnspecifiedFailure);
  EXPECT_EQ(numberOf([&] { mp1.Pause(); }), player::kUnspecifiedFailure);
  EXPECT_EQ(numberOf([&] { mp1.Stop(); }), player::kUnspecifiedFailure);
  EXPECT_EQ(numberOf([&] { mp1.setFileName(std::string(TUNEWHIRL_FIXTURES) + "/empty.mp3"); }), player::kOpenRefused);
}

}  // namespace
