#pragma once

// A real folder tree in a fresh temporary folder, removed again at the end, for
// tests of the list boxes. Paths are raw bytes, as the list boxes keep them.

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace testing_support {

class FolderTree {
 public:
  FolderTree() {
    const char* tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/listboxes-XXXXXX";
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    root_ = templ;
  }
  ~FolderTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  FolderTree(const FolderTree&) = delete;
  FolderTree& operator=(const FolderTree&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }

  void file(const std::string& relative, const std::string& contents = "") const {
    std::ofstream(path(relative), std::ios::binary) << contents;
  }
  void folder(const std::string& relative) const { std::filesystem::create_directories(path(relative)); }
  void fifo(const std::string& relative) const { check(mkfifo(path(relative).c_str(), 0644)); }
  void symlink(const std::string& relative, const std::string& target) const {
    check(::symlink(target.c_str(), path(relative).c_str()));
  }

 private:
  static void check(int result) {
    if (result != 0) throw std::runtime_error("could not make a test entry");
  }
  std::string root_;
};

// Makes a folder unreadable (mode 000) for as long as it lives. Root reads any
// folder by its capabilities, so for root it also drops the two that override
// permissions from this thread's effective set, and gives them back at the end.
// works() tells whether the folder really cannot be opened now.
class UnreadableFolder {
 public:
  explicit UnreadableFolder(std::string folder) : folder_(std::move(folder)) {
    chmod(folder_.c_str(), 0);
    if (geteuid() == 0) dropped_ = setOverrideCapabilities(false);
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    works_ = fd < 0;
    if (fd >= 0) close(fd);
  }
  ~UnreadableFolder() {
    if (dropped_) setOverrideCapabilities(true);
    chmod(folder_.c_str(), 0755);
  }
  UnreadableFolder(const UnreadableFolder&) = delete;
  UnreadableFolder& operator=(const UnreadableFolder&) = delete;

  bool works() const { return works_; }

 private:
  static bool setOverrideCapabilities(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    if (on) {
      data[0].effective |= mask & data[0].permitted;
    } else {
      data[0].effective &= ~mask;
    }
    return syscall(SYS_capset, &header, data) == 0;
  }

  std::string folder_;
  bool dropped_ = false;
  bool works_ = false;
};

}  // namespace testing_support
