// The file list box and the folder reading under it, on a real folder tree.
#include <fcntl.h>
#include <unistd.h>

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "folder_tree.h"
#include "forms/FileListBox.h"
#include "forms/FolderReader.h"
#include "forms/RuntimeError.h"

namespace {

using forms::FileListBox;
using forms::RuntimeError;
using testing_support::FolderTree;
using testing_support::UnreadableFolder;

// Which kind of entry SetUp makes for a row of kMusic.
enum class Make { kFile, kFolder, kFifo, kSymlink };

struct Entry {
  const char* name;
  Make make;
  const char* target;  // of a symlink
  bool listed;         // under the pattern "*.mp3"
};

// One folder with every kind of entry the file list must sort out.
const Entry kMusic[] = {
    {"2 song.mp3", Make::kFile, nullptr, true},
    {"10 song.mp3", Make::kFile, nullptr, true},
    {"1 song.mp3", Make::kFile, nullptr, true},
    {"UPPER.MP3", Make::kFile, nullptr, true},
    {"Mixed.Mp3", Make::kFile, nullptr, true},
    {"caf\xe9.mp3", Make::kFile, nullptr, true},  // Latin-1, not valid UTF-8
    {"<b>loud.mp3", Make::kFile, nullptr, true},
    {"link.mp3", Make::kSymlink, "1 song.mp3", true},
    {"notes.txt", Make::kFile, nullptr, false},
    {"song.mp3.bak", Make::kFile, nullptr, false},
    {"mp3", Make::kFile, nullptr, false},
    {".hidden.mp3", Make::kFile, nullptr, false},
    {"x.mp3", Make::kFolder, nullptr, false},
    {"pipe.mp3", Make::kFifo, nullptr, false},
    {"gone.mp3", Make::kSymlink, "missing.mp3", false},
    {"loop.mp3", Make::kSymlink, "loop.mp3", false},
    {"null.mp3", Make::kSymlink, "/dev/null", false},
    {"folderlink.mp3", Make::kSymlink, "x.mp3", false},
};

// Each test gets a fresh FolderTree, removed with the fixture, and a FileListBox shown with the
// pattern "*.mp3"; tests then point it at a folder with setPath.
class FileListBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.folder("music");
    // Builds music/ from kMusic in table order. Symlink targets are relative to music/, so
    // "link.mp3" leads to "1 song.mp3" beside it and "loop.mp3" to itself.
    for (const Entry& e : kMusic) {
      const std::string name = std::string("music/") + e.name;
      switch (e.make) {
        case Make::kFile: tree.file(name, "not audio"); break;
        case Make::kFolder: tree.folder(name); break;
        case Make::kFifo: tree.fifo(name); break;
        case Make::kSymlink: tree.symlink(name, e.target); break;
      }
    }
    tree.folder("empty");
    tree.folder("other");
    tree.file("other/only.mp3");
    // A link to itself at the root, so opening it as a folder fails; this is the SymlinkLoop case
    // below.
    tree.symlink("selfloop", "selfloop");
    // A plain file at the root, the AFile case: a path that exists but is not a folder.
    tree.file("plain.mp3");
    list.setPattern("*.mp3");
    // Shown at a fixed size so that visualItemRect gives positions the mouse tests can click.
    list.resize(300, 400);
    list.show();
  }

  // Entry names as raw bytes from entryName, in list order, rather than the item texts, which
  // differ for names that are not valid UTF-8.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (int i = 0; i < list.ListCount(); ++i) names.push_back(list.entryName(i));
    return names;
  }

  // Viewport point in the middle of a row, for QTest mouse events sent to list.viewport().
  QPoint centreOf(int row) { return list.visualItemRect(list.item(row)).center(); }

  FolderTree tree;
  FileListBox list;
};

// Eight of the eighteen kMusic rows are listed. Digit runs compare by value, so "2 song" comes
// before "10 song", and case is ignored, so "Mixed.Mp3" comes before "UPPER.MP3". A new path
// selects nothing: index -1 and an empty FileName.
TEST_F(FileListBoxTest, ListsOnlyMatchingFilesInNaturalOrder) {
  list.setPath(tree.path("music"));
  const std::vector<std::string> expected = {"<b>loud.mp3", "1 song.mp3", "2 song.mp3", "10 song.mp3", "caf\xe9.mp3",
                                             "link.mp3",    "Mixed.Mp3",  "UPPER.MP3"};
  EXPECT_EQ(entries(), expected);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.FileName(), "");
}

// Checks each kMusic row against its listed flag. A folder, a FIFO, a dangling link, a self-link,
// a link to /dev/null and a link to a folder stay out even when named *.mp3, and so does
// ".hidden.mp3", although NamePattern alone matches ".mp3".
TEST_F(FileListBoxTest, EveryEntryKindIsAdmittedOrLeftOut) {
  list.setPath(tree.path("music"));
  const std::vector<std::string> shown = entries();
  for (const Entry& e : kMusic) {
    const bool present = std::find(shown.begin(), shown.end(), e.name) != shown.end();
    EXPECT_EQ(present, e.listed) << e.name;
  }
}

TEST_F(FileListBoxTest, NamesKeepTheirBytesAndShowReadably) {
  list.setPath(tree.path("music"));
  const std::vector<std::string> names = entries();
  // Position of the non-UTF-8 name in the list; in the order above it is row 4.
  const int row = static_cast<int>(std::find(names.begin(), names.end(), "caf\xe9.mp3") - names.begin());
  list.setListIndex(row);
  ASSERT_EQ(list.FileName(), "caf\xe9.mp3");
  // The item shows a readable form of the name, while FileName keeps the original bytes.
  EXPECT_EQ(list.item(row)->text(), QString::fromUtf8("caf\xef\xbf\xbd.mp3"));

  // Joining Path and FileName gives a path the system opens, which holds only if the bytes were
  // never re-encoded.
  const int fd = open(forms::joinPath(list.Path(), list.FileName()).c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << "the raw path opens the file";
  if (fd >= 0) close(fd);
}

TEST_F(FileListBoxTest, MarkupInANameIsShownAsText) {
  list.setPath(tree.path("music"));
  // The "<" name sorts first, so it is row 0; its text and display data stay the literal
  // characters, not rendered markup.
  ASSERT_EQ(list.entryName(0), "<b>loud.mp3");
  EXPECT_EQ(list.item(0)->text(), "<b>loud.mp3");
  EXPECT_EQ(list.item(0)->data(Qt::DisplayRole).toString(), "<b>loud.mp3");
}

TEST_F(FileListBoxTest, EmptyFolderGivesAnEmptyList) {
  // Loading music first shows that the empty folder then clears the old rows and selection instead
  // of keeping them.
  list.setPath(tree.path("music"));
  list.setPath(tree.path("empty"));
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.Path(), tree.path("empty"));
}

TEST_F(FileListBoxTest, SettingPathReadsAfreshSelectsNothingAndRaisesNothing) {
  list.setPath(tree.path("music"));
  list.setListIndex(2);
  // The spies start after the selection, so they count only what the second setPath raises.
  QSignalSpy clicks(&list, &FileListBox::Click);
  QSignalSpy doubles(&list, &FileListBox::DblClick);

  // Added after the first read. setPath on the same path must read the folder again, and "0
  // new.mp3" sorts into row 1, right after "<b>loud.mp3".
  tree.file("music/0 new.mp3");
  list.setPath(tree.path("music"));
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.entryName(1), "0 new.mp3");
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_EQ(doubles.count(), 0);
}

TEST_F(FileListBoxTest, PathIsKeptAsAFullFolderPath) {
  // Doubled and trailing slashes are dropped; "/" alone stays "/".
  list.setPath(tree.root() + "//music/");
  EXPECT_EQ(list.Path(), tree.path("music"));
  list.setPath("/");
  EXPECT_EQ(list.Path(), "/");
}

// A path setPath must refuse: name labels the test, path is relative to the tree root, and number
// is the expected RuntimeError number.
struct BadFolder {
  const char* name;
  const char* path;  // in the tree
  int number;
};
// Lets gtest print a case as its name and path.
void PrintTo(const BadFolder& c, std::ostream* os) { *os << c.name << " (" << c.path << ")"; }

class FileListBoxErrors : public FileListBoxTest, public ::testing::WithParamInterface<BadFolder> {};

// After a refused path the box still shows music with row 1 selected and has raised no Click. The
// message must contain the full bad path and a "(" that opens the reason.
TEST_P(FileListBoxErrors, ThrowNamingTheFolderAndKeepTheOldOne) {
  list.setPath(tree.path("music"));
  list.setListIndex(1);
  const std::vector<std::string> before = entries();
  QSignalSpy clicks(&list, &FileListBox::Click);

  const std::string bad = tree.path(GetParam().path);
  try {
    list.setPath(bad);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), GetParam().number);
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find('('), std::string::npos) << "gives the reason: " << e.what();
  }
  EXPECT_EQ(list.Path(), tree.path("music"));
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(clicks.count(), 0);
}

// A missing path and a plain file both give kPathNotFound, while the self-link gives
// kPathFileAccessError. Each case name becomes the test name.
INSTANTIATE_TEST_SUITE_P(Folders, FileListBoxErrors,
                         ::testing::Values(BadFolder{"Missing", "no such folder", forms::kPathNotFound},
                                           BadFolder{"AFile", "plain.mp3", forms::kPathNotFound},
                                           BadFolder{"SymlinkLoop", "selfloop", forms::kPathFileAccessError}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileListBoxTest, UnreadableFolderThrows75AndKeepsTheOldOne) {
  list.setPath(tree.path("music"));
  tree.folder("locked");
  UnreadableFolder locked(tree.path("locked"));
  // A process that can still open a mode-000 folder skips this test rather than failing it.
  if (!locked.works()) GTEST_SKIP() << "this process reads any folder";
  try {
    list.setPath(tree.path("locked"));
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), forms::kPathFileAccessError);
    EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
  }
  EXPECT_EQ(list.Path(), tree.path("music"));
  // Still the eight music entries from before.
  EXPECT_EQ(list.ListCount(), 8);
}

// Click comes only when the index changes to a real row. Setting 2 twice gives one Click, -1
// deselects without one, and 0 then gives the second.
TEST_F(FileListBoxTest, SettingListIndexRaisesClickNestedInsideTheSet) {
  list.setPath(tree.path("music"));
  int clicks = 0;
  std::string seen;
  QObject::connect(&list, &FileListBox::Click, [&] {
    ++clicks;
    seen = list.FileName();
  });

  list.setListIndex(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen, "2 song.mp3") << "the handler ran inside the set and saw the new entry";
  list.setListIndex(2);
  EXPECT_EQ(clicks, 1) << "the selected entry again raises nothing";
  list.setListIndex(-1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.FileName(), "");
  list.setListIndex(0);
  EXPECT_EQ(clicks, 2);
}

// -1 means no selection and is allowed, so -2 is the first bad value below it. ListCount(), here
// 8, is one past the last row. Each refused set leaves row 3 selected.
TEST_F(FileListBoxTest, ListIndexOutsideTheListThrows380) {
  list.setPath(tree.path("music"));
  list.setListIndex(3);
  for (const int bad : {-2, list.ListCount(), 1000}) {
    try {
      list.setListIndex(bad);
      ADD_FAILURE() << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), forms::kInvalidPropertyValue);
    }
  }
  EXPECT_EQ(list.ListIndex(), 3);
}

// Click runs nested inside the set, with the new entry already selected, so a
// handler that loads the selected file finds it (and a handler's failure stays
// inside the handler: nothing may throw through a Qt signal).
TEST_F(FileListBoxTest, ClickRunsInsideTheSetWithTheNewEntrySelected) {
  list.setPath(tree.path("music"));
  std::vector<int> seen;
  QObject::connect(&list, &FileListBox::Click, [&] { seen.push_back(list.ListIndex()); });
  list.setListIndex(1);
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_EQ(list.ListIndex(), 1);
}

// Row 3 is "10 song.mp3" in natural order. A double click on the row already selected raises
// DblClick alone, and FileName already names that row when the handler runs.
TEST_F(FileListBoxTest, MouseClickThenDoubleClick) {
  list.setPath(tree.path("music"));
  QSignalSpy clicks(&list, &FileListBox::Click);
  QSignalSpy doubles(&list, &FileListBox::DblClick);
  std::string fileAtDouble;
  QObject::connect(&list, &FileListBox::DblClick, [&] { fileAtDouble = list.FileName(); });

  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(3));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.ListIndex(), 3);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centreOf(3));
  EXPECT_EQ(doubles.count(), 1);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(fileAtDouble, "10 song.mp3");

  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(1));
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_EQ(list.FileName(), "1 song.mp3");
}

// What a person's double click delivers: press, release, press, double click,
// release. The second press lands on the selected entry and raises nothing.
TEST_F(FileListBoxTest, APersonsDoubleClickRaisesOneClickAndOneDblClick) {
  list.setPath(tree.path("music"));
  QSignalSpy clicks(&list, &FileListBox::Click);
  QSignalSpy doubles(&list, &FileListBox::DblClick);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(2));
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(2));
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centreOf(2));
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(2));
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(doubles.count(), 1);
  EXPECT_EQ(list.ListIndex(), 2);
}

// Down moves from row 1 to 2, and End moves to the last row, 7; each move raises Click. Return
// changes no selection and raises none.
TEST_F(FileListBoxTest, KeyboardSelectionRaisesClick) {
  list.setPath(tree.path("music"));
  list.setListIndex(1);
  QSignalSpy clicks(&list, &FileListBox::Click);
  list.setFocus();

  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(list.ListIndex(), 2);
  QTest::keyClick(&list, Qt::Key_End);
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_EQ(list.ListIndex(), list.ListCount() - 1);
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(clicks.count(), 2);
}

// Patterns are split at ";" and compared without case, so "*.TXT" finds "notes.txt". An empty
// pattern lists 11: the ten visible regular files plus link.mp3. It leaves out ".hidden.mp3",
// x.mp3, the FIFO and the links that do not lead to a regular file.
TEST_F(FileListBoxTest, PatternChangeReadsAfresh) {
  list.setPath(tree.path("music"));
  list.setPattern("*.TXT;*.bak");
  EXPECT_EQ(entries(), (std::vector<std::string>{"notes.txt", "song.mp3.bak"}));
  list.setPattern("");
  EXPECT_EQ(list.ListCount(), 11) << "all the files, no folders, FIFOs or devices";
}

// ---- helpers ----

struct PatternCase {
  const char* pattern;
  const char* name;
  bool matches;
};
void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << '"' << c.pattern << "\" " << (c.matches ? "matches" : "does not match") << " \"" << c.name << '"';
}

class NamePatternTest : public ::testing::TestWithParam<PatternCase> {};

// NamePattern is built from a QString but matched against raw byte names.
TEST_P(NamePatternTest, Matches) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(forms::NamePattern(QString::fromUtf8(c.pattern)).matches(c.name), c.matches)
      << c.pattern << " / " << c.name;
}

// "*.mp3" matches ".mp3", so leaving hidden names out is the file list's rule, not the pattern's.
// Non-UTF-8 bytes still match "*", and "?" takes one whole character. Patterns split at ";" may
// have a space after it, and an empty pattern matches every name.
INSTANTIATE_TEST_SUITE_P(Table, NamePatternTest,
                         ::testing::Values(PatternCase{"*.mp3", "a.mp3", true}, PatternCase{"*.mp3", "A.MP3", true},
                                           PatternCase{"*.mp3", ".mp3", true}, PatternCase{"*.mp3", "a.mp3.bak", false},
                                           PatternCase{"*.mp3", "amp3", false}, PatternCase{"*.mp3", "a.mp", false},
                                           PatternCase{"*.mp3", "\xff\xfe.mp3", true},
                                           PatternCase{"?.mp3", "\xc3\xa4.mp3", true},  // one character, two bytes
                                           PatternCase{"?.mp3", "ab.mp3", false},
                                           PatternCase{"*\xc3\xa4*", "X\xc3\x84X", true},  // case folds beyond ASCII
                                           PatternCase{"a*b*c", "aXbYc", true}, PatternCase{"a*b*c", "aXbY", false},
                                           PatternCase{"*.wav; *.mp3", "x.mp3", true},
                                           PatternCase{"*.wav;*.mp3", "x.ogg", false}, PatternCase{"", "any", true}));

struct NormalCase {
  const char* path;
  const char* base;
  const char* normal;
};
void PrintTo(const NormalCase& c, std::ostream* os) {
  *os << '"' << c.path << "\" in \"" << c.base << "\" is \"" << c.normal << '"';
}

class NormalFolderPathTest : public ::testing::TestWithParam<NormalCase> {};

TEST_P(NormalFolderPathTest, Normalises) {
  EXPECT_EQ(forms::normalFolderPath(GetParam().path, GetParam().base), GetParam().normal);
}

// Relative paths, and the empty one, are taken from base: "c" in "/x" gives "/x/c", and ".." in
// "/x/y" gives "/x". "." and doubled slashes drop out, ".." removes the folder before it, and
// "/.." stays "/".
INSTANTIATE_TEST_SUITE_P(Table, NormalFolderPathTest,
                         ::testing::Values(NormalCase{"/", "/x", "/"}, NormalCase{"/a/b/", "/x", "/a/b"},
                                           NormalCase{"//a//./b", "/x", "/a/b"}, NormalCase{"/a/../b", "/x", "/b"},
                                           NormalCase{"/..", "/x", "/"}, NormalCase{"c", "/x", "/x/c"},
                                           NormalCase{"..", "/x/y", "/x"}, NormalCase{"", "/x", "/x"}));

// A base that already ends in "/" gets no second one, so the root joins as "/a.mp3".
TEST(JoinPath, PutsExactlyOneSlashBetween) {
  EXPECT_EQ(forms::joinPath("/", "a.mp3"), "/a.mp3");
  EXPECT_EQ(forms::joinPath("/music", "a.mp3"), "/music/a.mp3");
  EXPECT_EQ(forms::joinPath("/music/", "a.mp3"), "/music/a.mp3");
}

}  // namespace
