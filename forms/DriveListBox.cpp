/*
 * Turns a mount table into a list of drive roots and shows them in a combo box. driveRoots parses
 * and filters the table, and readMounts drops roots that are not folders, keeps the chosen root
 * listed, refills the box and restores the choice. The chosen index lives in chosen_: choose only
 * moves it, while pick also runs the change handler and undoes the move when the handler fails.
 * The table is read again before each popup.
 */
#include "DriveListBox.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <fstream>
#include <sstream>

#include "FolderReader.h"
#include "RuntimeError.h"

namespace forms {

namespace {

// Kernel interfaces and memory file systems: nothing a user keeps files on.
constexpr std::string_view kPseudoTypes[] = {
    "autofs",  "binfmt_misc", "bpf",        "configfs",  "debugfs", "devpts",  "devtmpfs",        "efivarfs",
    "fusectl", "hugetlbfs",   "mqueue",     "nsfs",      "proc",    "pstore",  "ramfs",           "rpc_pipefs",
    "securityfs", "selinuxfs", "sysfs",     "tmpfs",     "tracefs", "fuse.gvfsd-fuse", "fuse.portal",
};

// The system's own mounts live under these.
constexpr std::string_view kSystemFolders[] = {"/proc", "/sys", "/dev", "/run", "/boot", "/snap"};

bool isUnder(std::string_view path, std::string_view folder) {
  if (folder == "/") return true;
  // The prefix must end at a separator: "/media/usb" is under "/media", but "/mediax" is not.
  return path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool isDrive(std::string_view root, std::string_view type) {
  if (root.empty() || root.front() != '/') return false;
  if (type.substr(0, 6) == "cgroup") return false;  // cgroup and cgroup2
  if (std::find(std::begin(kPseudoTypes), std::end(kPseudoTypes), type) != std::end(kPseudoTypes)) return false;
  if (type == "overlay") return root == "/";  // a container's root; other overlays are its layers
  // /run/media is tested before the system folders, since the /run entry would reject it.
  if (isUnder(root, "/run/media")) return true;
  return std::none_of(std::begin(kSystemFolders), std::end(kSystemFolders),
                      [&](std::string_view folder) { return isUnder(root, folder); });
}

// The kernel writes a blank, tab, newline or backslash in a mount point as "\ooo".
std::string unescapeMountField(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    const auto octal = [&](size_t at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
    // Example: "\040" gives (0<<6)|(4<<3)|0 = 32, a blank; a backslash not followed by three octal
    // digits is copied as it is.
    if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool isFolder(const std::string& path) {
  struct stat info {};
  // stat follows symlinks, so a link to a folder counts as a folder.
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string systemMountTable() {
  std::ifstream file("/proc/self/mounts", std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

std::vector<std::string> driveRoots(std::string_view mountTable) {
  // Seeding "/" keeps it first and makes the root's own mount line a duplicate.
  std::vector<std::string> roots{"/"};
  std::istringstream lines{std::string(mountTable)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string device, mountPoint, type;
    if (!(fields >> device >> mountPoint >> type)) continue;
    const std::string root = unescapeMountField(mountPoint);
    if (!isDrive(root, type)) continue;
    if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  // Sorting from the second element leaves "/" first.
  std::sort(roots.begin() + 1, roots.end());
  return roots;
}

QString driveLabel(const std::string& root) {
  return root == "/" ? QStringLiteral("/ (root)") : displayName(root);
}

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  readMounts(systemMountTable());
  connect(this, &QComboBox::activated, this, [this](int index) {
    try {
      pick(index);
    } catch (const RuntimeError& error) {
      emit OpenFailed(error.number(), QString::fromStdString(error.what()));
    }
  });
}

// Before any choice, chosen_ is -1 and the root is reported.
std::string DriveListBox::Drive() const { return chosen_ >= 0 ? roots_[static_cast<size_t>(chosen_)] : "/"; }

// Any folder maps to the drive that holds it: "/media/usb/music" picks "/media/usb" when that root
// is listed.
void DriveListBox::setDrive(const std::string& root) { pick(indexHolding(normalFolderPath(root, currentFolder()))); }

void DriveListBox::readMounts(std::string_view mountTable) {
  // The choice is kept as text, since its index may mean another root once roots_ is replaced.
  const std::string chosen = chosen_ >= 0 ? Drive() : std::string();
  std::vector<std::string> roots = driveRoots(mountTable);
  // Starting at begin()+1 keeps "/" whatever stat says about it.
  roots.erase(std::remove_if(roots.begin() + 1, roots.end(), [](const std::string& r) { return !isFolder(r); }),
              roots.end());
  if (!chosen.empty() && std::find(roots.begin(), roots.end(), chosen) == roots.end()) {
    // lower_bound keeps the byte order that driveRoots produced.
    roots.insert(std::lower_bound(roots.begin() + 1, roots.end(), chosen), chosen);
  }

  roots_ = std::move(roots);
  // Refilling changes the index from code, which does not emit activated, so no pick runs here.
  clear();
  for (const std::string& root : roots_) addItem(driveLabel(root));
  if (chosen.empty()) {
    // The first read chooses the drive that holds the current folder, without running the handler.
    choose(indexHolding(currentFolder()));
  } else {
    choose(static_cast<int>(std::find(roots_.begin(), roots_.end(), chosen) - roots_.begin()));
  }
}

void DriveListBox::showPopup() {
  readMounts(systemMountTable());
  QComboBox::showPopup();
}

// The drive with the longest root that holds the path; "/" holds them all.
int DriveListBox::indexHolding(const std::string& path) const {
  // Example: with the roots "/", "/media" and "/media/usb", the path "/media/usb/a" yields 2.
  int best = 0;
  for (size_t i = 1; i < roots_.size(); ++i) {
    if (isUnder(path, roots_[i]) && roots_[i].size() > roots_[static_cast<size_t>(best)].size()) best = static_cast<int>(i);
  }
  return best;
}

void DriveListBox::choose(int index) {
  chosen_ = index;
  setCurrentIndex(index);
}

void DriveListBox::pick(int index) {
  const int previous = chosen_;
  choose(index);
  // Picking the drive already chosen raises no change.
  if (index == previous || !changeHandler_) return;
  try {
    changeHandler_();
  } catch (...) {
    // The earlier choice comes back before the error goes on to the caller or to the activated
    // handler, which emits OpenFailed.
    choose(previous);
    throw;
  }
}

void DriveListBox::setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

}  // namespace forms
