// The volume slider (0..5000, the component's volume plus 5000), its three
// buttons, showing or hiding it, and the system's volume mixer.
#include <QLabel>

#include "forms/ProgramStarter.h"
#include "forms/Slider.h"
#include "Form1.h"
#include "MediaComponent.h"

namespace player {

void Form1::Slider3_Click() { Mp1.setVolume(Slider3->Value() - 5000); }

void Form1::Slider3_Scroll() { Mp1.setVolume(Slider3->Value() - 5000); }

void Form1::Command9_Click() {
  if (Slider3->Value() + 500 >= 5000) Slider3->setValue(4500);
  Slider3->setValue(Slider3->Value() + 500);
  Slider3_Click();
}

void Form1::Command8_Click() {
  if (Slider3->Value() - 500 <= 0) Slider3->setValue(500);
  Slider3->setValue(Slider3->Value() - 500);
  Slider3_Click();
}

void Form1::Command10_Click() {
  Slider3->setValue(0);
  Slider3_Click();
}

void Form1::volumen_Click() {
  if (Slider3->isHidden()) {
    Slider3->setVisible(true);
    Label5->setVisible(true);
  } else {
    Slider3->setVisible(false);
    Label5->setVisible(false);
  }
}

void Form1::ads_Click() {
  // The desktop's volume control first, then the terminal mixer. A terminal
  // starts whether or not its command exists, so the mixer is looked for first.
  if (services_.starter.startDetached("pavucontrol", {})) return;
  if (services_.starter.isInstalled("alsamixer") &&
      services_.starter.startDetached("x-terminal-emulator", {"-e", "alsamixer"})) {
    return;
  }
  showWarning("No volume mixer could be started: neither pavucontrol nor alsamixer "
              "(in x-terminal-emulator) is available.",
              windowTitle());
}

}  // namespace player
