// The drive, folder and file lists work as one chain: a drive moves the folder
// list, the folder list moves the file list.
#include <QPushButton>

#include "forms/DirListBox.h"
#include "forms/DriveListBox.h"
#include "forms/FileListBox.h"
#include "Form1.h"

namespace player {

void Form1::Drive1_Change() { Dir1->setPath(Drive1->Drive()); }

void Form1::Dir1_Change() { File1->setPath(Dir1->Path()); }

void Form1::Dir1_Click() { File1->setPath(Dir1->Path()); }

void Form1::Command11_Click() {
  // Only the drive list's visibility decides.
  if (Drive1->isHidden()) {
    Command11->setText("OK");
    Drive1->setVisible(true);
    Dir1->setVisible(true);
  } else {
    Command11->setText("Open");
    Drive1->setVisible(false);
    Dir1->setVisible(false);
  }
}

}  // namespace player
