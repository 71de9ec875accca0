#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;

namespace forms {
class CentredPlacement;
class DirListBox;
class DriveListBox;
class FileListBox;
class MessageBoxes;
class ProgramStarter;
class Slider;
class Timer;
}  // namespace forms

namespace about {
class AboutWindows;
}

namespace player {

class MediaComponent;
class RandomSource;

// What the player window needs from the world around it, handed in so that a test
// can build the real window around fakes.
struct Form1Services {
  MediaComponent& media;
  forms::MessageBoxes& boxes;
  forms::ProgramStarter& starter;
  RandomSource& random;
  std::string programFolder;          // raw bytes: the folder that holds the executable
  std::function<void()> endProgram;   // leaves the event loop
  bool manualTimers = false;          // tests tick the timers by hand
};

// The player window: the file browser, the transport, seeking, volume, the
// once-a-second position display and the automatic advance. Each handler is one
// member function named by control and event.
class Form1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit Form1(Form1Services services, QWidget* parent = nullptr);
  ~Form1() override;

  // The controls, by their design names.
  QLabel* Image1;
  forms::FileListBox* File1;
  QLabel* Label1;
  QLabel* Label4;
  QLabel* Label2;
  QLabel* Label3;
  forms::Slider* slider;
  QPushButton* Command6;
  QPushButton* Command7;
  QPushButton* Command3;
  QPushButton* Command2;
  QPushButton* Command1;
  QPushButton* Command5;
  QPushButton* Command12;
  forms::DriveListBox* Drive1;
  forms::DirListBox* Dir1;
  QLabel* Label5;
  forms::Slider* Slider3;
  QPushButton* Command8;
  QPushButton* Command9;
  QPushButton* Command10;
  QCheckBox* Check1;
  QPushButton* Command11;
  QPushButton* Command4;
  forms::Timer* Timer1;
  forms::Timer* Timer2;
  QMenu* sa;
  QAction* volumen;
  QAction* ads;
  QAction* oprog;
  QAction* izlaz;

  MediaComponent& Mp1;

  about::AboutWindows& aboutWindows() { return *about_; }
  bool hasEnded() const { return ended_; }

  // Start-up and exit.
  void Form1_Load();
  void Form1_Unload(int& cancel);
  void Command4_Click();
  void izlaz_Click();
  void oprog_Click();

  // Drive, folder and file lists.
  void Drive1_Change();
  void Dir1_Change();
  void Dir1_Click();
  void Command11_Click();

  // Loading the selected file.
  void File1_Click();
  void File1_DblClick();

  // Play, pause and stop.
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

  // Position display and automatic advance.
  void Timer1_Timer();
  void Timer2_Timer();

  // Seeking.
  void slider_Scroll();
  void Command6_Click();
  void Command12_Click();
  void Command7_Click();
  void Command5_Click();

  // Volume.
  void Slider3_Click();
  void Slider3_Scroll();
  void Command9_Click();
  void Command8_Click();
  void Command10_Click();
  void volumen_Click();
  void ads_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void createControls();
  void createMenu();
  void setTabOrder();
  void connectEvents();

  void load(bool andPlay);
  void stepFiveSeconds(int direction);
  void showWarning(const QString& text, const QString& title);
  // Shows the warning once a double click that may be under way is over: a box
  // shown at its first click would take its second one. The same text waiting
  // already is not shown twice.
  void showWarningAfterClicks(const QString& text, const QString& title);
  void showOutputNotice();
  void endProgram();

  // Runs an event's handler; a failure no handler traps becomes a warning, so the
  // program goes on.
  void dispatch(void (Form1::*handler)());

  Form1Services services_;
  std::unique_ptr<about::AboutWindows> about_;
  forms::CentredPlacement* placement_ = nullptr;
  std::vector<QString> waitingWarnings_;
  bool ended_ = false;
};

}  // namespace player
