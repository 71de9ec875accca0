#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace testing_support {

// Takes the two capabilities that let root read any file or folder
// (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) out of the calling thread's
// effective set for as long as it lives, and gives them back after. Without
// them root meets the same permission checks as anyone, so tests of unreadable
// files run as root too. Lowering the effective set needs no privilege.
class PermissionChecksOn {
 public:
  PermissionChecksOn() { dropped_ = setOverrides(false); }
  ~PermissionChecksOn() {
    if (dropped_) setOverrides(true);
  }
  PermissionChecksOn(const PermissionChecksOn&) = delete;
  PermissionChecksOn& operator=(const PermissionChecksOn&) = delete;

 private:
  static bool setOverrides(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};  // 0: this thread
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    const std::uint32_t mask = CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH);
    data[0].effective = on ? data[0].effective | (mask & data[0].permitted) : data[0].effective & ~mask;
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  bool dropped_ = false;
};

}  // namespace testing_support
