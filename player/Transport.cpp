// Play, pause and stop. Each traps the component's failures and reports only the
// unspecified failure of a call made without a file; the failure never reaches
// the caller, so the timers always go on with their next step.
#include <QPushButton>

#include "forms/MessageBoxes.h"
#include "forms/RuntimeError.h"
#include "forms/Slider.h"
#include "Form1.h"
#include "MediaComponent.h"
#include "Rounding.h"

namespace player {

namespace {
const QString kPlayFailed = "You didn't select a file, or you are stupid!";
const QString kStopFailed = "You didn't select a file, or speaker is busy!";
}  // namespace

void Form1::Command1_Click() {
  try {
    slider->setMax(roundToNearest(Mp1.Duration()));
    Mp1.Play();
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    Command6->setEnabled(true);
    Command1->setEnabled(false);
    Command12->setEnabled(true);
  } catch (const forms::RuntimeError& error) {
    if (error.number() == kUnspecifiedFailure) showWarning(kPlayFailed, "Error");
  }
}

void Form1::Command2_Click() {
  try {
    Mp1.Pause();
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    Command1->setEnabled(true);
  } catch (const forms::RuntimeError& error) {
    if (error.number() == kUnspecifiedFailure) showWarning(kPlayFailed, "Error");
  }
}

void Form1::Command3_Click() {
  try {
    Mp1.Stop();
    slider->setValue(0);
    Mp1.setCurrentPosition(0);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    Command1->setEnabled(true);
    Command6->setEnabled(false);
    Command12->setEnabled(false);
  } catch (const forms::RuntimeError& error) {
    if (error.number() == kUnspecifiedFailure) showWarning(kStopFailed, "Error");
  }
}

}  // namespace player
