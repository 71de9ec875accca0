// The one main of the window tests: it prepares the environment before the one
// QApplication exists, so the tests (and CTest's discovery, which runs this
// binary) work without a display and without a sound device.
#include <QApplication>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    setenv("XDG_RUNTIME_DIR", "/tmp", 0);
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
