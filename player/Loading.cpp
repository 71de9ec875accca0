// Loading the file selected in the file list into the media component.
#include <QLabel>
#include <QPushButton>

#include "forms/FileListBox.h"
#include "forms/RuntimeError.h"
#include "forms/Slider.h"
#include "Form1.h"
#include "MediaComponent.h"
#include "Rounding.h"

namespace player {

void Form1::File1_Click() { load(false); }

void Form1::File1_DblClick() { load(true); }

void Form1::load(bool andPlay) {
  Label1->setText(forms::displayName(File1->FileName()));

  std::string path = File1->Path();
  if (path.empty() || path.back() != '/') path += '/';
  path += File1->FileName();

  try {
    Mp1.setFileName(path);
  } catch (const forms::RuntimeError& error) {
    if (error.number() != kOpenRefused) throw;
    // Nothing is loaded now: the window says so instead of showing the last file.
    Label4->setText(numberText(0) + " sec duration");
    Command1->setEnabled(true);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    Command6->setEnabled(false);
    slider->setMax(0);
    showWarning(QString::fromStdString(error.what()), windowTitle());
    return;
  }

  Label4->setText(numberText(roundDown(Mp1.Duration())) + " sec duration");
  Command1->setEnabled(!andPlay);
  Command2->setEnabled(andPlay);
  Command3->setEnabled(andPlay);
  Command6->setEnabled(andPlay);
  if (andPlay) Mp1.Play();
  slider->setMax(roundToNearest(Mp1.Duration()));
  showOutputNotice();
}

}  // namespace player
