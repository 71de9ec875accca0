#pragma once

// Fakes the player window's tests build the real window around.
#include <QString>
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "forms/MessageBoxes.h"
#include "forms/ProgramStarter.h"
#include "forms/RuntimeError.h"
#include "player/Form1.h"
#include "player/MediaComponent.h"
#include "player/RandomSource.h"

namespace testing_support {

// A media component whose answers the test sets; it records every call.
class ScriptedComponent final : public player::MediaComponent {
 public:
  double duration = 0;
  double position = 0;
  int volume = 0;
  std::map<std::string, double> durations;  // path -> length; other paths are refused
  std::map<std::string, int> failures;      // call name -> error number it throws once set
  std::vector<std::string> calls;           // "file <path>", "play", "position 4.5", "volume -500"...
  std::string notice;

  void setFileName(const std::string& path) override {
    record("file " + path);
    auto it = durations.find(path);
    if (it == durations.end()) throw forms::RuntimeError(player::kOpenRefused, "Cannot open " + path + ": not MPEG audio");
    duration = it->second;
    position = 0;
    loaded = true;
  }
  double Duration() override {
    fail("duration");
    return duration;
  }
  double CurrentPosition() override {
    fail("position?");
    return position;
  }
  void setCurrentPosition(double seconds) override {
    record("position " + QString::number(seconds).toStdString());
    position = seconds;
  }
  int Volume() override { return volume; }
  void setVolume(int v) override {
    record("volume " + std::to_string(v));
    volume = v;
  }
  void Play() override { transport("play"); }
  void Pause() override { transport("pause"); }
  void Stop() override { transport("stop"); }
  std::string takeOutputNotice() override { return std::exchange(notice, {}); }

  int count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  bool loaded = false;

 private:
  void record(const std::string& call) {
    fail(call.substr(0, call.find(' ')));
    calls.push_back(call);
  }
  void transport(const std::string& call) {
    record(call);
    if (!loaded) throw forms::RuntimeError(player::kUnspecifiedFailure, "no file");
  }
  void fail(const std::string& call) {
    auto it = failures.find(call);
    if (it != failures.end()) throw forms::RuntimeError(it->second, "scripted failure of " + call);
  }
};

// Message boxes answered by the test; each box shown is recorded.
class ScriptedBoxes final : public forms::MessageBoxes {
 public:
  struct Box {
    QString prompt;
    int style;
    QString title;
  };
  std::vector<Box> shown;
  std::deque<int> answers;  // answers for the next boxes; OK (or No) once empty
  std::function<void()> whileOpen;  // runs while a box is open, as a person might act

  int show(QWidget*, const QString& prompt, int style, const QString& title) override {
    shown.push_back({prompt, style, title});
    if (whileOpen) whileOpen();
    if (answers.empty()) return (style & forms::kButtonsPart) == forms::kYesNo ? forms::kNo : forms::kOk;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class RecordingStarter final : public forms::ProgramStarter {
 public:
  std::vector<QString> tried;  // program and arguments, joined by blanks
  std::vector<bool> results;   // what each start answers; false once empty
  std::vector<QString> installed{"alsamixer"};  // programs found on the search path

  bool startDetached(const QString& program, const QStringList& arguments) override {
    tried.push_back((QStringList{program} + arguments).join(' '));
    if (results.empty()) return false;
    const bool ok = results.front();
    results.erase(results.begin());
    return ok;
  }
  bool isInstalled(const QString& program) override {
    return std::find(installed.begin(), installed.end(), program) != installed.end();
  }
};

class ScriptedRandom final : public player::RandomSource {
 public:
  std::deque<float> draws;
  int drawn = 0;
  float next() override {
    ++drawn;
    if (draws.empty()) return 0.0f;
    const float r = draws.front();
    draws.pop_front();
    return r;
  }
};

// A temporary folder with the named (empty) files in it.
class TempFolder {
 public:
  explicit TempFolder(const std::vector<std::string>& files = {});
  ~TempFolder();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The window and its fakes, with timers that tick only when a test fires them
// (or, with manualTimers false, by themselves once a second).
struct Window {
  explicit Window(const std::string& folder, int startVolume = 0, player::MediaComponent* media = nullptr,
                  bool manualTimers = true);

  ScriptedComponent component;
  ScriptedBoxes boxes;
  RecordingStarter starter;
  ScriptedRandom random;
  int endCalls = 0;
  std::unique_ptr<player::Form1> form;
};

// The window over a folder holding one file, "a.mp3", of `duration` seconds,
// selected in the file list and so loaded; the component's calls up to then are
// forgotten.
struct LoadedWindow {
  explicit LoadedWindow(double duration);

  TempFolder folder{{"a.mp3"}};
  Window w{folder.path()};
};

// Enabled states of Command1, 2, 3, 6 and 12, as "on"/"off" words.
std::string transportStates(const player::Form1& form);

}  // namespace testing_support
