// The file list under the user's keys and clicks, on the real window.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "fakes.h"
#include "forms/FileListBox.h"
#include "forms/Timer.h"

using namespace testing_support;

namespace {

// The window shown and active, with the focus where it starts: on the file list.
struct ShownWindow {
  // The folder is built before w because it is declared first; every name gets 60 seconds so each
  // load succeeds, and active records whether keys will reach the file list.
  explicit ShownWindow(const std::vector<std::string>& names) : folder(names), w(folder.path()) {
    for (const auto& name : names) w.component.durations[folder.file(name)] = 60;
    w.form->show();
    w.form->activateWindow();
    active = QTest::qWaitForWindowActive(w.form.get()) && QApplication::focusWidget() == w.form->File1;
  }
  QPoint centreOf(int row) const { return w.form->File1->visualItemRect(w.form->File1->item(row)).center(); }
  int loads() const {
    int n = 0;
    // rfind with position 0 tests for the prefix, so only load calls are counted.
    for (const auto& call : w.component.calls) n += call.rfind("file ", 0) == 0;
    return n;
  }

  TempFolder folder;
  Window w;
  bool active = false;
};

struct FirstMove {
  const char* what;
  int entries;
  Qt::Key key;
  int selected;
};

TEST(FileListKeys, TheFirstMoveFromNoEntrySelectsTheFirstOrTheLast) {
  // Up, like Down, Home and Page Down, selects the first entry when nothing is selected; only End
  // selects the last, row 2 of three.
  const FirstMove cases[] = {
      {"Down", 3, Qt::Key_Down, 0},         {"Home", 3, Qt::Key_Home, 0},   {"Page Down", 3, Qt::Key_PageDown, 0},
      {"Up", 3, Qt::Key_Up, 0},             {"End", 3, Qt::Key_End, 2},     {"Down in a list of one", 1, Qt::Key_Down, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names;
    for (int i = 0; i < c.entries; ++i) names.push_back("song " + std::to_string(i) + ".mp3");
    ShownWindow t(names);
    EXPECT_TRUE(t.active);
    // Key clicks go to the focused widget, so without an active window the case proves nothing and
    // is skipped.
    if (!t.active) continue;
    auto& f = *t.w.form;
    EXPECT_EQ(f.File1->ListIndex(), -1);
    QTest::keyClick(f.File1, c.key);
    EXPECT_EQ(f.File1->ListIndex(), c.selected);
    EXPECT_EQ(t.loads(), 1) << "the move raised Click, which loads";
    EXPECT_EQ(f.Label1->text().toStdString(), names[static_cast<size_t>(c.selected)]);
  }
}

TEST(FileListKeys, EachMoveByKeyboardLoadsItsEntry) {
  ShownWindow t({"a.mp3", "b.mp3", "c.mp3"});
  ASSERT_TRUE(t.active);
  auto& f = *t.w.form;
  // Each pair is a key and the row it lands on from the row before: Down from none gives 0, End
  // gives the last, Up from 2 gives 1.
  const std::pair<Qt::Key, int> moves[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_End, 2}, {Qt::Key_Up, 1}};
  int expectedLoads = 0;
  for (auto [key, row] : moves) {
    QTest::keyClick(f.File1, key);
    EXPECT_EQ(f.File1->ListIndex(), row);
    EXPECT_EQ(t.loads(), ++expectedLoads);
    // The load is of the folder joined with the selected name.
    EXPECT_EQ(t.w.component.calls.back(), "file " + t.folder.file(f.File1->FileName()));
  }
}

// The user cannot clear the selection: Ctrl+click and Ctrl+Space keep the
// entry, so the advance at its end goes on from it.
TEST(FileListClicks, CtrlClickAndCtrlSpaceKeepTheSelectedEntry) {
  ShownWindow t({"a.mp3", "b.mp3", "c.mp3"});
  ASSERT_TRUE(t.active);
  auto& f = *t.w.form;
  QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, {}, t.centreOf(1));
  ASSERT_EQ(f.File1->ListIndex(), 1);

  // Ctrl+click on row 1, already selected, leaves it selected.
  QTest::mouseClick(f.File1->viewport(), Qt::LeftButton, Qt::ControlModifier, t.centreOf(1));
  EXPECT_EQ(f.File1->ListIndex(), 1) << "Ctrl+click";
  QTest::keyClick(f.File1, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(f.File1->ListIndex(), 1) << "Ctrl+Space";
  EXPECT_EQ(f.File1->FileName(), "b.mp3");

  // Giving Timer2 an interval arms the advance; firing it selects the entry after b.mp3.
  f.Timer2->setInterval(1000);
  ASSERT_TRUE(f.Timer2->fire());
  EXPECT_EQ(f.File1->FileName(), "c.mp3") << "the advance goes on from the selected entry";
}

}  // namespace
