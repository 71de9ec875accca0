// The folder chain, "Open"/"OK", and loading the selected file.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "fakes.h"
#include "forms/DirListBox.h"
#include "forms/DriveListBox.h"
#include "forms/FileListBox.h"
#include "forms/Slider.h"

using namespace testing_support;

namespace {

// Each click of Command11 toggles the drive and folder lists; its caption then offers the opposite
// action, and the file list keeps its folder and selection throughout.
TEST(Lists, OpenShowsBothListsAndOkHidesThemLeavingTheFileListAlone) {
  TempFolder folder({"a.mp3", "b.mp3"});
  Window w(folder.path());
  auto& f = *w.form;
  f.File1->setListIndex(1);
  for (auto [caption, shown] : {std::pair{"OK", true}, {"Open", false}, {"OK", true}}) {
    QTest::mouseClick(f.Command11, Qt::LeftButton);
    EXPECT_EQ(f.Command11->text(), caption);
    EXPECT_EQ(!f.Drive1->isHidden(), shown);
    EXPECT_EQ(!f.Dir1->isHidden(), shown);
    EXPECT_EQ(f.File1->Path(), folder.path());
    EXPECT_EQ(f.File1->ListIndex(), 1);
  }
}

TEST(Lists, ADriveMovesTheFolderListAndTheFileListWithNothingSelected) {
  TempFolder start({"a.mp3"});
  Window w(start.path());
  auto& f = *w.form;
  f.File1->setListIndex(0);
  const auto callsBefore = w.component.calls.size();
  // The handler is called after setDrive as a pick by the user would be, moving Dir1 and File1 to
  // the root.
  f.Drive1->setDrive("/");
  f.Drive1_Change();  // as when the user picks the root file system
  EXPECT_EQ(f.Dir1->Path(), "/");
  EXPECT_EQ(f.File1->Path(), "/");
  EXPECT_EQ(f.File1->ListIndex(), -1);
  EXPECT_EQ(w.component.calls.size(), callsBefore) << "changing folder loads nothing";
}

TEST(Lists, AFolderChangeOrClickPointsTheFileListAtTheFolderList) {
  TempFolder program({"x.mp3"});
  TempFolder music({"one.mp3", "two.mp3", "three.txt"});
  Window w(program.path());
  auto& f = *w.form;
  // Setting Dir1's path moves File1 with it; three.txt is not listed, so the count is 2.
  f.Dir1->setPath(music.path());
  EXPECT_EQ(f.File1->Path(), music.path());
  EXPECT_EQ(f.File1->ListCount(), 2);

  // File1 is moved away by hand, and Dir1_Click brings it back to Dir1's folder.
  f.File1->setPath(program.path());
  f.Dir1_Click();
  EXPECT_EQ(f.File1->Path(), music.path());
}

TEST(Lists, AFolderThatCannotBeOpenedWarnsAndKeepsTheListsInStep) {
  TempFolder program({"x.mp3"});
  Window w(program.path());
  auto& f = *w.form;
  std::filesystem::create_directory(program.file("gone"));
  f.Dir1->setPath(program.path());
  f.show();
  w.boxes.shown.clear();
  // Removing the folder after it was listed leaves a row whose folder cannot be opened.
  std::filesystem::remove(program.file("gone"));  // vanishes while listed
  int row = -1;
  for (int i = 0; i < f.Dir1->count(); ++i) {
    if (f.Dir1->entryPath(i) == program.file("gone")) row = i;
  }
  ASSERT_GE(row, 0);
  const QPoint entry = f.Dir1->visualItemRect(f.Dir1->item(row)).center();
  // A single click first, then the double click, as a person gives them; the warning is waited for
  // because it appears only after the double click ends.
  QTest::mouseClick(f.Dir1->viewport(), Qt::LeftButton, {}, entry);
  QTest::mouseDClick(f.Dir1->viewport(), Qt::LeftButton, {}, entry);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.boxes.shown.empty(); }, 5000)) << "the warning follows the double click";
  ASSERT_EQ(w.boxes.shown.size(), 1u);
  EXPECT_TRUE(w.boxes.shown[0].prompt.contains("gone"));
  // The warning uses exclamation style with only an OK button.
  EXPECT_EQ(w.boxes.shown[0].style, forms::kExclamation + forms::kOkOnly);
  EXPECT_EQ(f.Dir1->Path(), program.path());
  EXPECT_EQ(f.File1->Path(), program.path());
  // Both lists stay on the program folder; its one file is x.mp3.
  EXPECT_EQ(f.File1->ListCount(), 1);
}

// How the folder and the name are joined into the path handed to the component.
TEST(Loading, JoinsFolderAndNameWithExactlyOneSlash) {
  TempFolder folder({"song.mp3"});
  Window w(folder.path());
  auto& f = *w.form;
  w.component.durations[folder.file("song.mp3")] = 3;
  f.File1->setListIndex(0);
  EXPECT_EQ(w.component.calls.back(), "file " + folder.file("song.mp3"));

  // A trailing slash on the folder must not give a doubled slash in the path handed on.
  f.File1->setPath(folder.path() + "/");
  f.File1->setListIndex(0);
  EXPECT_EQ(w.component.calls.back(), "file " + folder.file("song.mp3"));
}

// A duration, the label it should give and the seek bar's expected Max.
struct DurationCase {
  double duration;
  const char* text;
  int max;
};

TEST(Loading, ShowsTheDurationRoundedDownAndSetsMaxRoundedToEven) {
  // The label floors the duration while Max rounds half to even: 215.5 gives 216, 214.5 gives 214,
  // 0.5 gives 0 and 0.6 gives 1.
  const DurationCase cases[] = {{215.73, "215 sec duration", 216}, {215.5, "215 sec duration", 216},
                                {214.5, "214 sec duration", 214},  {0.6, "0 sec duration", 1},
                                {0.5, "0 sec duration", 0},        {0, "0 sec duration", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "duration " << c.duration);
    TempFolder folder({"a.mp3", "b.mp3"});
    Window w(folder.path());
    auto& f = *w.form;
    w.component.durations[folder.file("a.mp3")] = c.duration;
    w.component.durations[folder.file("b.mp3")] = c.duration;
    f.File1->setListIndex(0);
    EXPECT_EQ(f.Label4->text(), c.text) << c.duration;
    EXPECT_EQ(f.slider->Max(), c.max) << c.duration;
    EXPECT_EQ(f.Label1->text(), "a.mp3");
    // After a load only Play is enabled, and nothing is played.
    EXPECT_EQ(transportStates(f), "on off off off off");
    EXPECT_EQ(w.component.count("play"), 0);
  }
}

TEST(Loading, SettingListIndexLoadsBeforeTheAssignmentReturns) {
  TempFolder folder({"a.mp3", "b.mp3"});
  Window w(folder.path());
  auto& f = *w.form;
  w.component.durations[folder.file("b.mp3")] = 42.2;
  f.File1->setListIndex(1);
  // The load has happened by the time setListIndex returns, as the one recorded call shows.
  EXPECT_EQ(w.component.calls, std::vector<std::string>{"file " + folder.file("b.mp3")});
  EXPECT_EQ(f.Label4->text(), "42 sec duration");
  f.File1->setListIndex(1);
  EXPECT_EQ(w.component.calls.size(), 1u) << "selecting the selected entry again loads nothing";
}

TEST(Loading, ADoubleClickLoadsAndPlaysLeavingGoToEndAlone) {
  TempFolder folder({"a.mp3"});
  Window w(folder.path());
  auto& f = *w.form;
  w.component.durations[folder.file("a.mp3")] = 183.6;
  f.show();
  const QPoint entry = f.File1->visualItemRect(f.File1->item(0)).center();
  QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, entry);
  QTest::mouseDClick(f.File1->viewport(), Qt::LeftButton, {}, entry);
  const std::string file = "file " + folder.file("a.mp3");
  // The click loads, the double click loads again and plays, so the file call appears twice before
  // play.
  EXPECT_EQ(w.component.calls, (std::vector<std::string>{file, file, "play"}));
  // Command12, go to end, stays off while the other stop-side buttons come on; 183.6 gives a Max
  // of 184.
  EXPECT_EQ(transportStates(f), "off on on on off");
  EXPECT_EQ(f.slider->Max(), 184);
  EXPECT_EQ(f.Label4->text(), "183 sec duration");
}

TEST(Loading, ARefusedFileWarnsAndTheWindowShowsNothingLoaded) {
  // Only good.mp3 gets a duration, so the scripted component refuses bad.mp3 with a message naming
  // it and "not MPEG audio".
  TempFolder folder({"good.mp3", "bad.mp3"});
  Window w(folder.path());
  auto& f = *w.form;
  w.component.durations[folder.file("good.mp3")] = 100;
  // bad.mp3 comes first in the list, so the last row is good.mp3.
  f.File1->setListIndex(f.File1->ListCount() - 1);  // good.mp3, after bad.mp3
  f.Command1_Click();
  // Playing good.mp3 first means the refusal must undo a loaded, playing state.
  ASSERT_EQ(f.slider->Max(), 100);
  f.File1->setListIndex(0);  // bad.mp3
  ASSERT_EQ(w.boxes.shown.size(), 1u);
  EXPECT_TRUE(w.boxes.shown[0].prompt.contains("bad.mp3"));
  EXPECT_TRUE(w.boxes.shown[0].prompt.contains("not MPEG audio"));
  EXPECT_EQ(w.boxes.shown[0].style, forms::kExclamation + forms::kOkOnly);
  EXPECT_EQ(f.Label1->text(), "bad.mp3");
  EXPECT_EQ(f.Label4->text(), "0 sec duration");
  EXPECT_EQ(f.slider->Max(), 0);
  // Only the first four buttons are compared; Command12's state is left unchecked.
  EXPECT_EQ(transportStates(f).substr(0, 15), "on off off off ");
}

TEST(Loading, ANameThatLooksLikeMarkupIsShownAsItIs) {
  TempFolder folder({"<b>x<i>.mp3"});
  Window w(folder.path());
  w.component.durations[folder.file("<b>x<i>.mp3")] = 1;
  w.form->File1->setListIndex(0);
  EXPECT_EQ(w.form->Label1->text(), "<b>x<i>.mp3");
  // Plain text format keeps the angle brackets from being read as markup.
  EXPECT_EQ(w.form->Label1->textFormat(), Qt::PlainText);
}

}  // namespace

namespace {

TEST(Loading, AClickOnTheSelectedEntryLoadsItAgain) {
  TempFolder folder({"a.mp3"});
  Window w(folder.path());
  auto& f = *w.form;
  w.component.durations[folder.file("a.mp3")] = 10;
  f.show();
  const QPoint entry = f.File1->visualItemRect(f.File1->item(0)).center();
  QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, entry);
  f.Command1_Click();
  QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, entry);
  // Clicking the entry that is already selected still loads it again, even while it plays.
  EXPECT_EQ(w.component.count("file " + folder.file("a.mp3")), 2);
  EXPECT_EQ(transportStates(f), "on off off off on") << "a loaded file that is not playing";
}

}  // namespace

namespace {

// A modal box shown at the first click of a double click would take the second
// click: the window's warnings of a click wait until the double click is over.

// A person's double click at a point of a list: a click, then the double click,
// with no box opened in between.
void doubleClickWithNoBoxBetween(QAbstractItemView* list, int row, const ScriptedBoxes& boxes) {
  // The point is the centre of the row's cell in column 0, in viewport coordinates, which is where
  // QTest places mouse events on the viewport.
  const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(boxes.shown.empty()) << "a box at the first click: " << boxes.shown[0].prompt.toStdString();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

bool boxShownAfterwards(const ScriptedBoxes& boxes) {
  // qWaitFor runs the event loop for up to 5000 ms, letting a deferred box appear.
  return QTest::qWaitFor([&] { return !boxes.shown.empty(); }, 5000);
}

TEST(Loading, ADoubleClickStillPlaysWhenTheSoundOutputHasANotice) {
  TempFolder folder({"a.mp3"});
  Window w(folder.path());
  auto& f = *w.form;
  w.component.durations[folder.file("a.mp3")] = 10;
  // A pending output notice is handed out by takeOutputNotice; it must not block the play that the
  // double click asks for.
  w.component.notice = "No sound device could be opened; playing silently.";
  f.show();
  doubleClickWithNoBoxBetween(f.File1, 0, w.boxes);
  EXPECT_EQ(w.component.count("play"), 1);
  EXPECT_EQ(transportStates(f), "off on on on off");
  ASSERT_TRUE(boxShownAfterwards(w.boxes));
  // The notice reaches the user as a warning after the double click.
  EXPECT_EQ(w.boxes.shown[0].prompt, "No sound device could be opened; playing silently.");
  EXPECT_EQ(w.boxes.shown[0].style, forms::kExclamation + forms::kOkOnly);
}

// The open folder has gone: a click in the folder list cannot show it, yet the
// double click on its parent opens the parent, and the warning comes after.
TEST(Lists, TheUserCanLeaveAFolderThatHasGone) {
  TempFolder program({"x.mp3"});
  Window w(program.path());
  auto& f = *w.form;
  const std::string gone = program.file("gone");
  // gone holds one file so its listing differs from the program folder's.
  std::filesystem::create_directory(gone);
  std::ofstream(gone + "/a.mp3") << "";
  f.show();
  QTest::mouseClick(f.Command11, Qt::LeftButton);
  // Command11 has shown the folder list; the window is pointed at gone before the folder is
  // deleted under it.
  f.Dir1->setPath(gone);
  ASSERT_EQ(f.File1->Path(), gone);
  std::filesystem::remove_all(gone);

  // The row above the open folder, openRow() - 1, is its parent, the program folder.
  doubleClickWithNoBoxBetween(f.Dir1, f.Dir1->openRow() - 1, w.boxes);  // the parent
  EXPECT_EQ(f.Dir1->Path(), program.path());
  EXPECT_EQ(f.File1->Path(), program.path());
  EXPECT_EQ(f.File1->ListCount(), 1);
  ASSERT_TRUE(boxShownAfterwards(w.boxes));
  EXPECT_TRUE(w.boxes.shown[0].prompt.contains("gone"));
  EXPECT_EQ(w.boxes.shown[0].style, forms::kExclamation + forms::kOkOnly);
}

// A drive that cannot be opened: the drive list goes back to the drive it had,
// the folder and file lists stay where they were, and the warning follows.
TEST(Lists, ADriveThatCannotBeOpenedGoesBackAndWarns) {
  TempFolder program({"x.mp3"});
  Window w(program.path());
  auto& f = *w.form;
  const std::string usb = program.file("usb");
  std::filesystem::create_directory(usb);
  // The drive list is fed mount-table text with two entries, the root and the usb folder, which is
  // then removed so that picking it fails.
  f.Drive1->readMounts("/dev/vda / ext4 rw 0 0\n/dev/sdb1 " + usb + " vfat rw 0 0\n");
  f.Dir1->setPath(program.path());
  std::filesystem::remove(usb);
  f.show();
  QTest::mouseClick(f.Command11, Qt::LeftButton);
  const std::string drive = f.Drive1->Drive();
  f.Drive1->setFocus();
  // End moves to the last drive, usb; refusing it puts the drive list back on the drive it had.
  QTest::keyClick(f.Drive1, Qt::Key_End);
  EXPECT_EQ(f.Drive1->Drive(), drive);
  EXPECT_EQ(f.Dir1->Path(), program.path());
  EXPECT_EQ(f.File1->Path(), program.path());
  ASSERT_TRUE(boxShownAfterwards(w.boxes));
  EXPECT_EQ(w.boxes.shown.size(), 1u);
  EXPECT_TRUE(w.boxes.shown[0].prompt.contains("usb"));
}

}  // namespace
