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

// The handlers' trap: runs a handler's steps, which stop at the component's first
// failure. True when that was the unspecified failure, which the handler reports.
template <typename Steps>
bool failedWithoutFile(Steps&& steps) {
  try {
    steps();
    return false;
  } catch (const forms::RuntimeError& error) {
    return error.number() == kUnspecifiedFailure;
  }
}

}  // namespace

void Form1::Command1_Click() {
  const bool noFile = failedWithoutFile([&] {
    slider->setMax(roundToNearest(Mp1.Duration()));
    Mp1.Play();
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    Command6->setEnabled(true);
    Command1->setEnabled(false);
    Command12->setEnabled(true);
  });
  if (noFile) showWarning(kPlayFailed, "Error");
}

void Form1::Command2_Click() {
  const bool noFile = failedWithoutFile([&] {
    Mp1.Pause();
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    Command1->setEnabled(true);
  });
  if (noFile) showWarning(kPlayFailed, "Error");
}

void Form1::Command3_Click() {
  const bool noFile = failedWithoutFile([&] {
    Mp1.Stop();
    slider->setValue(0);
    Mp1.setCurrentPosition(0);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    Command1->setEnabled(true);
    Command6->setEnabled(false);
    Command12->setEnabled(false);
  });
  if (noFile) showWarning(kStopFailed, "Error");
}

}  // namespace player
