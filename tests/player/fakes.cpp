/*
 * Out-of-line parts of the test fakes: temporary folders with empty files, the window built over
 * scripted services, a window with one file already loaded, and the transport buttons' states as
 * words.
 */
#include "fakes.h"

#include <QPushButton>
#include <cstdlib>
#include <fstream>

#include "forms/FileListBox.h"

namespace testing_support {

TempFolder::TempFolder(const std::vector<std::string>& files) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tunewhirl-test-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
  for (const auto& name : files) std::ofstream(file(name)) << "";
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

Window::Window(const std::string& folder, int startVolume, player::MediaComponent* media, bool manualTimers) {
  component.volume = startVolume;
  // A null media falls back to the scripted component.
  form = std::make_unique<player::Form1>(player::Form1Services{
      .media = media ? *media : component,
      .boxes = boxes,
      .starter = starter,
      .random = random,
      .programFolder = folder,
      .endProgram = [this] { ++endCalls; },
      .manualTimers = manualTimers,
  });
}

LoadedWindow::LoadedWindow(double duration) {
  // The duration is registered before the selection so the load is accepted; clearing calls leaves
  // tests only their own.
  w.component.durations[folder.file("a.mp3")] = duration;
  w.form->File1->setListIndex(0);
  w.component.calls.clear();
}

std::string transportStates(const player::Form1& form) {
  std::string states;
  for (auto* button : {form.Command1, form.Command2, form.Command3, form.Command6, form.Command12}) {
    if (!states.empty()) states += ' ';
    states += button->isEnabled() ? "on" : "off";
  }
  return states;
}

}  // namespace testing_support
