// The once-a-second position display, the end of a file and the advance to the
// next (or a random) entry of the file list.
#include <QCheckBox>
#include <QLabel>
#include <cmath>
#include <cstdint>

#include "forms/FileListBox.h"
#include "forms/Slider.h"
#include "forms/Timer.h"
#include "Form1.h"
#include "MediaComponent.h"
#include "RandomSource.h"
#include "Rounding.h"

namespace player {

void Form1::Timer1_Timer() {
  slider->setValue(roundToNearest(Mp1.CurrentPosition()));
  const double position = Mp1.CurrentPosition();
  Label2->setText(numberText(roundDown(position)) + " sec played");
  Label3->setText(numberText(int64_t{roundDown(Mp1.Duration())} - roundDown(position)) + " sec left to play");

  // A file ends at the first tick in its last whole second; no file has length 0.
  if (roundDown(Mp1.Duration()) != roundDown(position)) return;
  if (Mp1.Duration() == 0) return;
  Command3_Click();
  Timer2->setInterval(1000);
}

void Form1::Timer2_Timer() {
  if (File1->ListIndex() + 1 != File1->ListCount()) {
    const int n = File1->ListCount();
    // The draw comes at every advance, so random picks depend on the advances
    // made before "Random" was checked.
    const float pick = std::floor(services_.random.next() * static_cast<float>(n));
    File1->setListIndex(File1->ListIndex() + 1);
    // The pick is an index of the whole list, however long: r below 1 keeps
    // r x n below n also in single precision.
    if (Check1->isChecked()) File1->setListIndex(static_cast<int>(pick));
    Command1_Click();
  }
  Timer2->setInterval(0);
}

}  // namespace player
