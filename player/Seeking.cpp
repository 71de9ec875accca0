// Moving the playing position: the seek bar, go to start and end, and the
// 5-second steps, which find the ends of the file by the seek bar refusing a
// value outside its range.
#include <QPushButton>

#include "forms/RuntimeError.h"
#include "forms/Slider.h"
#include "Form1.h"
#include "MediaComponent.h"

namespace player {

void Form1::slider_Scroll() { Mp1.setCurrentPosition(static_cast<double>(slider->Value())); }

void Form1::Command6_Click() {
  slider->setValue(0);
  Mp1.setCurrentPosition(0.0);
  Command2->setEnabled(true);
  Command3->setEnabled(true);
  Command6->setEnabled(true);
}

void Form1::Command12_Click() {
  slider->setValue(slider->Max());
  Mp1.setCurrentPosition(Mp1.Duration());
  Command2->setEnabled(true);
  Command3->setEnabled(true);
  Command6->setEnabled(true);
}

void Form1::Command7_Click() { stepFiveSeconds(-1); }

void Form1::Command5_Click() { stepFiveSeconds(+1); }

void Form1::stepFiveSeconds(int direction) {
  try {
    slider->setValue(slider->Value() + 5 * direction);
    // The component moves from its own position, not from the seek bar's.
    Mp1.setCurrentPosition(Mp1.CurrentPosition() + 5.0 * direction);
  } catch (const forms::RuntimeError& error) {
    if (error.number() == forms::kInvalidPropertyValue) showWarning("You can't go further!", "error");
  }
}

}  // namespace player
