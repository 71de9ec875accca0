#pragma once

#include <QComboBox>
#include <string>
#include <vector>

namespace forms {

// A drop-down of this machine's drives: the mounted file systems a user would
// call drives (the root and mounted volumes, without the pseudo file systems).
// Change is raised when the user picks another drive.
class DriveListBox : public QComboBox {
  Q_OBJECT

 public:
  // Starts at the file system that holds the process's current folder.
  explicit DriveListBox(QWidget* parent = nullptr);

  // The chosen drive's root folder, as raw bytes ("/", "/media/usb").
  std::string Drive() const;
  // Chooses a drive by its root folder, as the user would (raises Change when it differs).
  void setDrive(const std::string& root);

 signals:
  void Change();

 private:
  std::vector<std::string> roots_;
};

}  // namespace forms
