#pragma once

// A real folder tree in a fresh temporary folder, removed again at the end, for
// tests of the list boxes. Paths are raw bytes, as the list boxes keep them.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tests/support/permission_checks.h"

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

// Makes a folder unreadable (mode 000) for as long as it lives, for root too
// (see PermissionChecksOn). works() tells whether the folder really cannot be
// opened now.
class UnreadableFolder {
 public:
  explicit UnreadableFolder(std::string folder) : folder_(std::move(folder)) {
    chmod(folder_.c_str(), 0);
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    works_ = fd < 0;
    if (fd >= 0) close(fd);
  }
  ~UnreadableFolder() { chmod(folder_.c_str(), 0755); }
  UnreadableFolder(const UnreadableFolder&) = delete;
  UnreadableFolder& operator=(const UnreadableFolder&) = delete;

  bool works() const { return works_; }

 private:
  std::string folder_;
  PermissionChecksOn checks_;
  bool works_ = false;
};

}  // namespace testing_support
