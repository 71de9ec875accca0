// The folder list box on a real folder tree.
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include <gtest/gtest.h>

#include "folder_tree.h"
#include "forms/DirListBox.h"
#include "forms/FolderReader.h"
#include "forms/RuntimeError.h"

namespace {

using forms::DirListBox;
using forms::RuntimeError;
using testing_support::FolderTree;
using testing_support::UnreadableFolder;

// Fixture that builds a tree under music: ordinary, hidden, digit-led and non-UTF-8 folder names,
// a folder named like a song, a plain file, a fifo, and four symlinks (one looping to the parent,
// one to itself, one dangling, one to a file). It then shows the box so that its rows are laid out
// for mouse events.
class DirListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The names test ordering and filtering: "2 disc" must come before "10 disc", ".hidden" must
    // not be listed, and "x.mp3" is a folder despite its name.
    for (const char* name : {"Alpha", "beta", "2 disc", "10 disc", ".hidden", "x.mp3", "d\xe9"}) {
      tree.folder(std::string("music/") + name);
    }
    tree.file("music/song.mp3");
    tree.fifo("music/pipe");
    tree.symlink("music/up", "..");  // a loop: music/up/music/up/...
    // A link to itself cannot be resolved; DirListBoxErrors expects kPathFileAccessError when
    // opening it.
    tree.symlink("music/self", "self");
    // A dangling link leads to no folder, so the expected listing leaves it out, as it does the
    // fifo and the link to a file.
    tree.symlink("music/gone", "missing");
    tree.symlink("music/filelink", "song.mp3");
    tree.file("plain.mp3");
    // The box is shown so that visualItemRect gives row rectangles that mouse events on the
    // viewport can hit.
    dir.resize(300, 600);
    dir.show();
  }

  // The names below the open folder.
  std::vector<std::string> subfolders() const {
    std::vector<std::string> names;
    // At the root the path already ends in a slash. Path "/" gives prefix "/", so entry "/tmp"
    // yields "tmp"; a path such as "/x/music" gives "/x/music/".
    const std::string prefix = dir.Path() == "/" ? "/" : dir.Path() + "/";
    // Rows 0 to openRow are the parents and the open folder, so only the rows after it are
    // subfolders.
    for (int i = dir.openRow() + 1; i < dir.count(); ++i) names.push_back(dir.entryPath(i).substr(prefix.size()));
    return names;
  }

  int rowOf(const std::string& name) const {
    const std::vector<std::string> names = subfolders();
    const auto found = std::find(names.begin(), names.end(), name);
    // Gives the absolute row, openRow plus one plus the index in the subfolder list, or -1 when
    // the name is not listed; tests use -1 to check absence.
    return found == names.end() ? -1 : dir.openRow() + 1 + static_cast<int>(found - names.begin());
  }

  QPoint centreOf(int row) { return dir.visualItemRect(dir.item(row)).center(); }

  void doubleClick(int row) {
    // A plain click first, then the double click, as a real double click arrives;
    // DoubleClickOpensTheFolder counts the one Click that comes from this first click.
    QTest::mouseClick(dir.viewport(), Qt::LeftButton, {}, centreOf(row));
    QTest::mouseDClick(dir.viewport(), Qt::LeftButton, {}, centreOf(row));
  }

  FolderTree tree;
  DirListBox dir;
};

// Row 0 is always the root, and after opening, the current row is the open folder's row.
TEST_F(DirListBoxTest, StartsAtTheCurrentFolder) {
  EXPECT_EQ(dir.Path(), forms::currentFolder());
  EXPECT_EQ(dir.entryPath(0), "/");
  EXPECT_EQ(dir.entryPath(dir.openRow()), dir.Path());
  EXPECT_EQ(dir.currentRow(), dir.openRow());
}

TEST_F(DirListBoxTest, ShowsParentsOpenFolderAndVisibleSubfolders) {
  dir.setPath(tree.path("music"));
  // Hidden names, files, the fifo and links that lead to no folder are left out, while "up" stays
  // because it resolves to a folder. "2 disc" before "10 disc" means digits are ordered by number,
  // not byte by byte.
  EXPECT_EQ(subfolders(), (std::vector<std::string>{"2 disc", "10 disc", "Alpha", "beta", "d\xe9", "up", "x.mp3"}));

  // Parents from the root down, each entry opening its own folder.
  EXPECT_EQ(dir.item(0)->text(), "/");
  EXPECT_EQ(dir.item(dir.openRow())->text(), "music");
  // Each row's folder is the parent of the row below it, so the parent rows form an unbroken chain
  // from the root.
  for (int row = 1; row <= dir.openRow(); ++row) {
    EXPECT_EQ(dir.entryPath(row - 1), forms::normalFolderPath(dir.entryPath(row) + "/..", "/"));
  }
  // The lone byte that is not valid UTF-8 shows as the replacement character, while the entry's
  // path keeps the raw byte.
  EXPECT_EQ(dir.item(rowOf("d\xe9"))->text(), QString::fromUtf8("d\xef\xbf\xbd"));
}

TEST_F(DirListBoxTest, TheRootHasNoParents) {
  dir.setPath("/");
  // At the root the open row is row 0, so no parent rows come before it.
  EXPECT_EQ(dir.openRow(), 0);
  EXPECT_EQ(dir.Path(), "/");
  // Relies on the machine's root holding a tmp folder.
  EXPECT_NE(rowOf("tmp"), -1);
}

TEST_F(DirListBoxTest, SettingPathRaisesChangeNestedInside) {
  std::vector<std::string> seen;
  dir.setChangeHandler([&] { seen.push_back(dir.Path()); });
  dir.setPath(tree.path("music"));
  EXPECT_EQ(seen, std::vector<std::string>{tree.path("music")});
  // A trailing slash and a ".." step both normalise to the open folder, so neither calls the
  // handler.
  dir.setPath(tree.path("music") + "/");
  dir.setPath(tree.path("music/Alpha/.."));
  EXPECT_EQ(seen.size(), 1u) << "the open folder again is no change";
}

// One bad target: name labels the test instance, path is relative to the tree, and number is the
// error number expected.
struct BadFolder {
  const char* name;
  const char* path;
  int number;
};
// Lets gtest print a case readably in failure messages.
void PrintTo(const BadFolder& c, std::ostream* os) { *os << c.name << " (" << c.path << ")"; }

class DirListBoxErrors : public DirListBoxTest, public ::testing::WithParamInterface<BadFolder> {};

// A failed setPath throws with the expected number and a message holding the full path, and leaves
// the path, the rows and the handler untouched.
TEST_P(DirListBoxErrors, ThrowAndKeepTheOpenFolder) {
  dir.setPath(tree.path("music"));
  const int rows = dir.count();
  int changes = 0;
  dir.setChangeHandler([&] { ++changes; });
  try {
    dir.setPath(tree.path(GetParam().path));
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), GetParam().number);
    EXPECT_NE(std::string(e.what()).find(tree.path(GetParam().path)), std::string::npos) << e.what();
  }
  EXPECT_EQ(dir.Path(), tree.path("music"));
  EXPECT_EQ(dir.count(), rows);
  EXPECT_EQ(changes, 0);
}

// A missing folder and a plain file both give kPathNotFound; a self-linked entry gives
// kPathFileAccessError. The lambda names each instance after its name field.
INSTANTIATE_TEST_SUITE_P(Folders, DirListBoxErrors,
                         ::testing::Values(BadFolder{"Missing", "music/none", forms::kPathNotFound},
                                           BadFolder{"AFile", "plain.mp3", forms::kPathNotFound},
                                           BadFolder{"SymlinkLoop", "music/self", forms::kPathFileAccessError}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirListBoxTest, UnreadableFolderThrows75) {
  dir.setPath(tree.path("music"));
  UnreadableFolder locked(tree.path("music/beta"));
  // Skipped when locking does not stop this process from reading the folder.
  if (!locked.works()) GTEST_SKIP() << "this process reads any folder";
  try {
    dir.setPath(tree.path("music/beta"));
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), forms::kPathFileAccessError);
  }
  EXPECT_EQ(dir.Path(), tree.path("music"));
}

TEST_F(DirListBoxTest, SingleClickSelectsAndRaisesClick) {
  dir.setPath(tree.path("music"));
  QSignalSpy clicks(&dir, &DirListBox::Click);
  int changes = 0;
  dir.setChangeHandler([&] { ++changes; });
  // A single click moves the current row but neither opens the folder nor calls the change
  // handler.
  QTest::mouseClick(dir.viewport(), Qt::LeftButton, {}, centreOf(rowOf("beta")));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(dir.Path(), tree.path("music"));
  EXPECT_EQ(dir.currentRow(), rowOf("beta"));
}

TEST_F(DirListBoxTest, DoubleClickOpensTheFolder) {
  dir.setPath(tree.path("music"));
  QSignalSpy clicks(&dir, &DirListBox::Click);
  std::vector<std::string> seen;
  dir.setChangeHandler([&] { seen.push_back(dir.Path()); });

  doubleClick(rowOf("Alpha"));
  EXPECT_EQ(dir.Path(), tree.path("music/Alpha"));
  EXPECT_EQ(seen, std::vector<std::string>{tree.path("music/Alpha")});
  // The double click itself adds no Click beyond the helper's first plain click.
  EXPECT_EQ(clicks.count(), 1) << "from the first click";

  // Row 0 is the root, and double-clicking a parent row opens that folder.
  doubleClick(0);
  EXPECT_EQ(dir.Path(), "/");
}

// Press, release, press, double click, release: the folder opens at the double
// click, and the last release lands on the new list without clicking it.
TEST_F(DirListBoxTest, APersonsDoubleClickOpensOnceAndClicksOnce) {
  dir.setPath(tree.path("music"));
  QSignalSpy clicks(&dir, &DirListBox::Click);
  int changes = 0;
  dir.setChangeHandler([&] { ++changes; });
  // The point is taken once, before the list is rebuilt, so the final release hits whatever row
  // now lies there and must not raise Click.
  const QPoint at = centreOf(rowOf("beta"));
  QTest::mouseClick(dir.viewport(), Qt::LeftButton, {}, at);
  QTest::mousePress(dir.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(dir.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(dir.viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(dir.Path(), tree.path("music/beta"));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(DirListBoxTest, EnterOpensTheCurrentEntry) {
  dir.setPath(tree.path("music"));
  int changes = 0;
  dir.setChangeHandler([&] { ++changes; });
  dir.setFocus();
  // After setPath the current row is the open row, so two Downs reach the second subfolder, "10
  // disc".
  QTest::keyClick(&dir, Qt::Key_Down);
  QTest::keyClick(&dir, Qt::Key_Down);
  QTest::keyClick(&dir, Qt::Key_Return);
  EXPECT_EQ(dir.Path(), tree.path("music/10 disc"));
  EXPECT_EQ(changes, 1);
  // Up from the newly opened row reaches its parent; keypad Enter opens like Return.
  QTest::keyClick(&dir, Qt::Key_Up);
  QTest::keyClick(&dir, Qt::Key_Enter);
  EXPECT_EQ(dir.Path(), tree.path("music"));
}

TEST_F(DirListBoxTest, ANameThatIsNotUtf8OpensByItsBytes) {
  dir.setPath(tree.path("music"));
  doubleClick(rowOf("d\xe9"));
  // The path keeps the raw byte, although the text shows a replacement character.
  EXPECT_EQ(dir.Path(), tree.path("music/d\xe9"));
  EXPECT_EQ(dir.item(dir.openRow())->text(), QString::fromUtf8("d\xef\xbf\xbd"));
}

TEST_F(DirListBoxTest, ASymlinkLoopIsJustAnotherPath) {
  dir.setPath(tree.path("music"));
  doubleClick(rowOf("up"));
  doubleClick(rowOf("music"));
  doubleClick(rowOf("up"));
  // Links are not resolved: following up and music in turn makes the path grow.
  EXPECT_EQ(dir.Path(), tree.path("music/up/music/up"));
  EXPECT_NE(rowOf("music"), -1);
}

TEST_F(DirListBoxTest, AFolderThatCannotBeOpenedByTheUserIsReported) {
  dir.setPath(tree.path("music"));
  const int beta = rowOf("beta");
  // The folder is removed after the list shows it, so the row is stale when opened.
  rmdir(tree.path("music/beta").c_str());
  QSignalSpy failures(&dir, &DirListBox::OpenFailed);
  int changes = 0;
  dir.setChangeHandler([&] { ++changes; });

  doubleClick(beta);
  // An open started by the user fails by emitting OpenFailed with the number and a message, not by
  // throwing, and the current row returns to the open row.
  ASSERT_EQ(failures.count(), 1);
  EXPECT_EQ(failures[0][0].toInt(), forms::kPathNotFound);
  EXPECT_TRUE(failures[0][1].toString().contains("music/beta")) << failures[0][1].toString().toStdString();
  EXPECT_EQ(dir.Path(), tree.path("music"));
  EXPECT_EQ(dir.currentRow(), dir.openRow());
  EXPECT_EQ(changes, 0);
}

TEST_F(DirListBoxTest, AChangeHandlersErrorGoesBackAndReachesTheCaller) {
  dir.setPath(tree.path("music"));
  // When the change handler throws, setPath restores the previous folder and its rows, then passes
  // the error on to the caller.
  dir.setChangeHandler([] { throw RuntimeError(forms::kPathFileAccessError, "refused"); });
  EXPECT_THROW(dir.setPath(tree.path("music/Alpha")), RuntimeError);
  EXPECT_EQ(dir.Path(), tree.path("music"));
  EXPECT_NE(rowOf("Alpha"), -1);
}

}  // namespace
