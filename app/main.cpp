// Starts the player: the application, the engine, the player window.
#include <QApplication>
#include <QIcon>
#include <filesystem>
#include <system_error>

#include "app/Metadata.h"
#include "forms/MessageBoxes.h"
#include "forms/ProgramStarter.h"
#include "media/Engine.h"
#include "player/EngineComponent.h"
#include "player/Form1.h"
#include "player/RandomSource.h"

namespace {

// The folder that holds the executable, as the file system names it (raw bytes).
std::string executableFolder(const char* argv0) {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) exe = std::filesystem::absolute(argv0, error);
  return exe.parent_path().native();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(app::kProductName);
  QApplication::setApplicationVersion(app::kVersionText);
  QApplication::setDesktopFileName(app::kDesktopFileName);
  QApplication::setWindowIcon(QIcon(":/tunewhirl.ico"));
  // The program ends only by the exit question or the Exit menu item.
  QApplication::setQuitOnLastWindowClosed(false);

  media::Engine engine;
  player::EngineComponent mp1(engine);
  forms::QtMessageBoxes boxes;
  forms::QtProgramStarter starter;
  player::RandomGenerator random;

  player::Form1 form1({.media = mp1,
                       .boxes = boxes,
                       .starter = starter,
                       .random = random,
                       .programFolder = executableFolder(argv[0]),
                       .endProgram = [] { QCoreApplication::exit(0); }});
  form1.show();
  return app.exec();
}
