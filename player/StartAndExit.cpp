// Start-up and the ways of leaving the program.
#include <QCloseEvent>
#include <algorithm>

#include "about/AboutWindows.h"
#include "forms/CentredPlacement.h"
#include "forms/FileListBox.h"
#include "forms/MessageBoxes.h"
#include "forms/Slider.h"
#include "Form1.h"
#include "MediaComponent.h"

namespace player {

void Form1::Form1_Load() {
  // The slider shows the component's volume on its 0..5000 scale; nothing is
  // written back. A volume outside -5000..0 cannot be shown, so the slider
  // stands at the nearer end while the component keeps its own volume.
  Slider3->setValue(std::clamp(Mp1.Volume() + 5000, Slider3->Min(), Slider3->Max()));

  File1->setPath(services_.programFolder);

  // The outer window (frame, title and menu bar included) on the screen's free
  // area. It is centred again when first shown, also when the folder above
  // could not be read and ended this handler early.
  placement_->centre();
}

void Form1::Form1_Unload(int& cancel) {
  const int answer = services_.boxes.show(this, "Do you realy want to exit?", forms::kQuestion + forms::kYesNo, "Exit");
  if (answer == forms::kYes) {
    endProgram();
  } else {
    cancel = -1;
  }
}

void Form1::Command4_Click() { close(); }

void Form1::izlaz_Click() {
  endProgram();
  close();
}

void Form1::oprog_Click() { about_->show(); }

}  // namespace player
