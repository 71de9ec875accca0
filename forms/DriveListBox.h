#pragma once

#include <QComboBox>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// A drop-down of this machine's drives: the mounted file systems a user would
// call drives (the root and mounted volumes, without the pseudo file systems).
// The change handler runs when the user picks another drive; it is a plain call,
// not a signal, because it may fail and the failure undoes the pick.
//
// The list is read from /proc/self/mounts at creation and again each time the
// drop-down opens, so a volume mounted meanwhile shows up.
class DriveListBox : public QComboBox {
  Q_OBJECT

 public:
  // Starts at the file system that holds the process's current folder.
  explicit DriveListBox(QWidget* parent = nullptr);

  // The chosen drive's root folder, as raw bytes ("/", "/media/usb").
  std::string Drive() const;
  // Chooses a drive by its root folder, as the user would (raises Change when it
  // differs). Any folder chooses the drive that holds it. When the change
  // handler throws, the choice goes back to the drive it had and the error goes on.
  void setDrive(const std::string& root);

  // The list's Change event. It may throw RuntimeError to refuse the drive.
  void setChangeHandler(std::function<void()> handler);

  // Rebuilds the list from a mount table in the form of /proc/self/mounts
  // (mount points that are not folders are left out). The chosen drive stays
  // chosen, and stays listed even when it is no longer mounted.
  void readMounts(std::string_view mountTable);

 signals:
  // The user picked a drive and the change handler failed with this error; the
  // list has gone back to the drive it had. The list shows no message itself:
  // the window reports the failure.
  void OpenFailed(int number, const QString& text);

 protected:
  void showPopup() override;

 private:
  void choose(int index);
  void pick(int index);
  int indexHolding(const std::string& path) const;

  std::vector<std::string> roots_;
  int chosen_ = -1;
  std::function<void()> changeHandler_;
};

// The roots of the drives in a mount table, "/" first and always present, the
// others in byte order. Left out: pseudo and memory file systems (proc, sysfs,
// cgroup, devpts, tmpfs and the like), anything mounted under /proc, /sys, /dev,
// /run (except /run/media, where volumes are mounted for users), /boot or /snap,
// and overlays other than the root.
std::vector<std::string> driveRoots(std::string_view mountTable);

// The text the list shows for a drive's root.
QString driveLabel(const std::string& root);

}  // namespace forms
