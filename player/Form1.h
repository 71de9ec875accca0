#pragma once

// The player window keeps the names its designer gave the controls (Command1 to
// Command12, Label1 to Label5, slider and Slider3, the menu sa with its items
// volumen, ads, oprog and izlaz), so that each handler reads as control_event:
// Command6_Click is what a click on Command6 does. The comment beside each
// control says its role. Capitalised members of the controls and of Mp1
// (ListIndex, Value, Max, Duration, CurrentPosition, Interval) mirror the control
// properties of the forms runtime the window was designed for, which forms/
// reproduces over Qt; lower-case members are Qt's own or ours.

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

  // The controls, by their design names, in the order of the design.
  QLabel* Image1 = nullptr;               // the circuit-board picture in the upper-left corner
  forms::FileListBox* File1 = nullptr;    // the MP3 files of the open folder; a click loads, a double click plays
  QLabel* Label1 = nullptr;               // the loaded file's name
  QLabel* Label4 = nullptr;               // the duration text
  QLabel* Label2 = nullptr;               // the seconds played
  QLabel* Label3 = nullptr;               // the seconds left to play
  forms::Slider* slider = nullptr;        // the seek bar, in whole seconds
  QPushButton* Command6 = nullptr;        // go to the start
  QPushButton* Command7 = nullptr;        // back 5 seconds
  QPushButton* Command3 = nullptr;        // stop
  QPushButton* Command2 = nullptr;        // pause
  QPushButton* Command1 = nullptr;        // play
  QPushButton* Command5 = nullptr;        // forward 5 seconds
  QPushButton* Command12 = nullptr;       // go to the end
  forms::DriveListBox* Drive1 = nullptr;  // the drives; hidden until "Open"
  forms::DirListBox* Dir1 = nullptr;      // the folders of the drive; hidden until "Open"
  QLabel* Label5 = nullptr;               // "Volume:", the caption of the volume slider
  forms::Slider* Slider3 = nullptr;       // the volume, 0 (quietest) to 5000 (loudest)
  QPushButton* Command8 = nullptr;        // volume down
  QPushButton* Command9 = nullptr;        // volume up
  QPushButton* Command10 = nullptr;       // volume to the minimum
  QCheckBox* Check1 = nullptr;            // "Random": the automatic advance picks an entry at random
  QPushButton* Command11 = nullptr;       // "Open"/"OK": shows and hides the drive and folder lists
  QPushButton* Command4 = nullptr;        // "Exit", after asking
  forms::Timer* Timer1 = nullptr;         // the once-a-second position display
  forms::Timer* Timer2 = nullptr;         // the automatic advance, armed at the end of a file
  QMenu* sa = nullptr;                    // the menu "Mp3 Player"
  QAction* volumen = nullptr;             // "Volume": shows or hides the volume slider and its caption
  QAction* ads = nullptr;                 // "Volume Control": starts the system's volume mixer
  QAction* oprog = nullptr;               // "About": shows the About window
  QAction* izlaz = nullptr;               // "Exit": ends the program at once

  MediaComponent& Mp1;  // the invisible media component that plays the loaded file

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
