// The drive list box: which mounts are drives, and picking one.
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "folder_tree.h"
#include "forms/DriveListBox.h"
#include "forms/FolderReader.h"
#include "forms/RuntimeError.h"

namespace {

using forms::DriveListBox;
using forms::RuntimeError;
using testing_support::FolderTree;

// One mount table in /proc/mounts form (device, mount point, type, options), with the drive roots
// expected from it.
struct MountCase {
  const char* name;
  const char* table;
  std::vector<std::string> roots;
};
void PrintTo(const MountCase& c, std::ostream* os) { *os << c.name; }

class DriveRootsTest : public ::testing::TestWithParam<MountCase> {};

// driveRoots parses the table text alone and yields the drive roots in order.
TEST_P(DriveRootsTest, Roots) { EXPECT_EQ(forms::driveRoots(GetParam().table), GetParam().roots); }

// An empty table still yields "/". In the desktop table the pseudo file systems, the tmpfs mounts,
// the fuse mount, /boot/efi and the read-only loop image are left out. In the container table only
// the root and the bind-mounted /etc/hosts remain. An escaped "\040" decodes to a blank, and a
// repeated line is listed once.
INSTANTIATE_TEST_SUITE_P(
    Table, DriveRootsTest,
    ::testing::Values(
        MountCase{"Empty", "", {"/"}},
        MountCase{"Desktop",
                  "/dev/sda2 / ext4 rw 0 0\n"
                  "proc /proc proc rw 0 0\n"
                  "sysfs /sys sysfs rw 0 0\n"
                  "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                  "devpts /dev/pts devpts rw 0 0\n"
                  "tmpfs /run tmpfs rw 0 0\n"
                  "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                  "tmpfs /dev/shm tmpfs rw 0 0\n"
                  "/dev/sda1 /boot/efi vfat rw 0 0\n"
                  "/dev/sda3 /home ext4 rw 0 0\n"
                  "/dev/sdb1 /media/ann/STICK vfat rw 0 0\n"
                  "/dev/sdc1 /run/media/ann/DISK ext4 rw 0 0\n"
                  "/dev/loop0 /snap/core/1 squashfs ro 0 0\n"
                  "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw 0 0\n",
                  {"/", "/home", "/media/ann/STICK", "/run/media/ann/DISK"}},
        MountCase{"Container",
                  "overlay / overlay rw 0 0\n"
                  "overlay /var/lib/docker/overlay2/x/merged overlay rw 0 0\n"
                  "/dev/vda /etc/hosts ext4 rw 0 0\n"
                  "mqueue /dev/mqueue mqueue rw 0 0\n",
                  {"/", "/etc/hosts"}},
        MountCase{"EscapedBlankAndRepeats",
                  "/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n"
                  "/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n"
                  "/dev/vda / ext4 rw 0 0\n",
                  {"/", "/media/My Disk"}}),
    [](const auto& info) { return std::string(info.param.name); });

class DriveListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.folder("usb/sub/folder");
    tree.folder("with blank");
    tree.folder("ram");
    tree.file("afile");
    // The mount points cover a folder, a folder whose escaped name holds a blank, a tmpfs, a
    // missing path and a file. ListsTheMountedFoldersOfATable expects only the first two beyond
    // the root.
    table = "/dev/vda / ext4 rw 0 0\n"
            "/dev/sdb1 " + tree.path("usb") + " vfat rw 0 0\n"
            "/dev/sdc1 " + tree.root() + "/with\\040blank ext4 rw 0 0\n"
            "tmpfs " + tree.path("ram") + " tmpfs rw 0 0\n"
            "/dev/sdd1 " + tree.path("gone") + " ext4 rw 0 0\n"
            "/dev/vda " + tree.path("afile") + " ext4 rw 0 0\n";
    drives.show();
  }

  FolderTree tree;
  std::string table;
  DriveListBox drives;
};

TEST_F(DriveListBoxTest, StartsAtTheDriveHoldingTheCurrentFolder) {
  const std::string folder = forms::currentFolder();
  const std::string drive = drives.Drive();
  // The starting drive is the root or a prefix of the current folder; rfind with position 0 is a
  // starts-with test.
  EXPECT_TRUE(drive == "/" || folder == drive || folder.rfind(drive + "/", 0) == 0) << drive;
  EXPECT_EQ(drives.itemText(0), "/ (root)");
}

TEST_F(DriveListBoxTest, ListsTheMountedFoldersOfATable) {
  drives.readMounts(table);
  ASSERT_EQ(drives.count(), 3);
  EXPECT_EQ(drives.itemText(1), QString::fromStdString(tree.path("usb")));
  EXPECT_EQ(drives.itemText(2), QString::fromStdString(tree.path("with blank")));
  // Reading a table lists the drives but keeps the chosen drive at the root.
  EXPECT_EQ(drives.Drive(), "/");
}

TEST_F(DriveListBoxTest, TheUsersPickRaisesChange) {
  drives.readMounts(table);
  std::vector<std::string> seen;
  drives.setChangeHandler([&] { seen.push_back(drives.Drive()); });
  drives.setFocus();
  // Each keyboard pick raises a change: Down picks the usb drive, Up goes back to the root.
  QTest::keyClick(&drives, Qt::Key_Down);
  QTest::keyClick(&drives, Qt::Key_Up);
  EXPECT_EQ(seen, (std::vector<std::string>{tree.path("usb"), "/"}));
}

TEST_F(DriveListBoxTest, SetDriveActsAsAPick) {
  drives.readMounts(table);
  int changes = 0;
  drives.setChangeHandler([&] { ++changes; });
  // Setting the drive already chosen is no change.
  drives.setDrive("/");
  EXPECT_EQ(changes, 0);
  // A folder inside a drive picks the drive that holds it, at index 1.
  drives.setDrive(tree.path("usb/sub/folder"));
  EXPECT_EQ(drives.Drive(), tree.path("usb"));
  EXPECT_EQ(drives.currentIndex(), 1);
  EXPECT_EQ(changes, 1);
  // A trailing slash names the same drive, so no change is raised.
  drives.setDrive(tree.path("usb") + "/");
  EXPECT_EQ(changes, 1);
}

TEST_F(DriveListBoxTest, TheChosenDriveStaysListedWhenUnmounted) {
  drives.readMounts(table);
  drives.setDrive(tree.path("usb"));
  // The new table lacks the usb mount, yet the list holds two entries: the root and the chosen
  // drive.
  drives.readMounts("/dev/vda / ext4 rw 0 0\n");
  EXPECT_EQ(drives.Drive(), tree.path("usb"));
  EXPECT_EQ(drives.count(), 2);
}

TEST_F(DriveListBoxTest, APickWhoseHandlerFailsGoesBack) {
  drives.readMounts(table);
  // When the handler throws on a user's pick, OpenFailed carries the number and the pick returns
  // to the root; setDrive instead throws the error and keeps the root.
  drives.setChangeHandler([] { throw RuntimeError(forms::kPathNotFound, "not ready"); });
  QSignalSpy failures(&drives, &DriveListBox::OpenFailed);

  drives.setFocus();
  QTest::keyClick(&drives, Qt::Key_Down);
  ASSERT_EQ(failures.count(), 1);
  EXPECT_EQ(failures[0][0].toInt(), forms::kPathNotFound);
  EXPECT_EQ(drives.Drive(), "/");
  EXPECT_EQ(drives.currentIndex(), 0);

  EXPECT_THROW(drives.setDrive(tree.path("usb")), RuntimeError);
  EXPECT_EQ(drives.Drive(), "/");
}

}  // namespace
