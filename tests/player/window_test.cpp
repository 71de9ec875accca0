// The player window's design, its start-up and the ways of leaving it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include "about/AboutWindows.h"
#include "fakes.h"
#include "forms/DirListBox.h"
#include "forms/DriveListBox.h"
#include "forms/FileListBox.h"
#include "forms/Slider.h"
#include "forms/Timer.h"

using namespace testing_support;

namespace {

// The outer window, frame included, in the middle of the screen's free area
// (the rule the About window follows too).
void expectCentred(const QWidget& window) {
  // The free area of the screen the window is on; the frame geometry includes the title bar and
  // border.
  const QRect area = window.screen()->availableGeometry();
  const QRect outer = window.frameGeometry();
  // Integer halving: for example, a 1920-wide area and a 576-wide window give x = 672.
  EXPECT_EQ(outer.x(), area.x() + (area.width() - outer.width()) / 2);
  EXPECT_EQ(outer.y(), area.y() + (area.height() - outer.height()) / 2);
}

// A control's design position, size and start state.
struct Place {
  const char* name;
  // The test divides these by 15 to get pixels, so 3855 becomes 257 and -120 becomes -8.
  int left, top, width, height;  // twips
  bool visible, enabled;
};

TEST(PlayerWindow, EveryControlStandsAtItsPlaceInItsStartState) {
  TempFolder folder;
  Window w(folder.path());
  // At start, the Command6, Command3, Command2 and Command12 buttons are disabled, and Drive1 and
  // Dir1 are hidden.
  const Place places[] = {
      {"Image1", -120, -120, 2280, 2160, true, true},   {"File1", 120, 480, 3855, 4515, true, true},
      {"Label1", 4320, 600, 3135, 495, true, true},     {"Label4", 4320, 1200, 3135, 255, true, true},
      {"Label2", 4320, 1440, 3135, 255, true, true},    {"Label3", 4320, 1680, 3135, 255, true, true},
      {"slider", 4320, 2040, 3135, 315, true, true},    {"Command6", 4080, 2520, 615, 615, true, false},
      {"Command7", 4680, 2520, 615, 615, true, true},   {"Command3", 5280, 2520, 615, 615, true, false},
      {"Command2", 5880, 2520, 615, 615, true, false},  {"Command1", 6480, 2520, 615, 615, true, true},
      {"Command5", 7080, 2520, 615, 615, true, true},   {"Command12", 7680, 2520, 615, 615, true, false},
      {"Drive1", 4080, 3360, 3615, 315, false, true},   {"Dir1", 4080, 3840, 3615, 1215, false, true},
      {"Label5", 120, 5280, 735, 255, true, true},      {"Slider3", 960, 5280, 1515, 255, true, true},
      {"Command8", 2520, 5280, 255, 255, true, true},   {"Command9", 2760, 5280, 255, 255, true, true},
      {"Command10", 3000, 5280, 255, 255, true, true},  {"Check1", 4080, 5280, 1575, 255, true, true},
      {"Command11", 5760, 5280, 1215, 375, true, true}, {"Command4", 7080, 5280, 615, 375, true, true},
  };
  for (const auto& p : places) {
    auto* widget = w.form->findChild<QWidget*>(p.name);
    EXPECT_NE(widget, nullptr) << p.name;
    if (!widget) continue;
    EXPECT_EQ(widget->geometry(), QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15)) << p.name;
    // isHidden, because the form is never shown here and isVisible would be false for every
    // control.
    EXPECT_EQ(!widget->isHidden(), p.visible) << p.name;
    EXPECT_EQ(widget->isEnabled(), p.enabled) << p.name;
  }
  EXPECT_EQ(transportStates(*w.form), "on off off off off");
}

TEST(PlayerWindow, TextsColoursAndPicturesAtStart) {
  TempFolder folder;
  Window w(folder.path());
  auto& f = *w.form;
  EXPECT_EQ(f.windowTitle(), "Quillmere Mp3 Player");
  EXPECT_EQ(f.centralWidget()->size(), QSize(560, 382));
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(f.windowFlags() & Qt::WindowMinimizeButtonHint);
  // Equal minimum and maximum sizes fix the window's size.
  EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "the user cannot resize the window";
  EXPECT_EQ(f.centralWidget()->palette().color(QPalette::Window), QColor(0, 0, 0));

  // The four information labels start empty; only Label5 has a caption.
  for (auto* label : {f.Label1, f.Label2, f.Label3, f.Label4}) EXPECT_TRUE(label->text().isEmpty());
  EXPECT_EQ(f.Label5->text(), "Volume:");
  for (auto* label : {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5}) {
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(label->palette().color(QPalette::Window), qApp->palette().color(QPalette::ButtonText));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
  EXPECT_EQ(f.Check1->text(), "Random");
  EXPECT_FALSE(f.Check1->isChecked());
  EXPECT_EQ(f.Command11->text(), "Open");
  EXPECT_EQ(f.Command4->text(), "Exit");
  EXPECT_EQ(f.slider->Min(), 0);
  EXPECT_EQ(f.slider->Max(), 10);
  EXPECT_EQ(f.slider->Value(), 0);
  EXPECT_EQ(f.Slider3->Max(), 5000);
  EXPECT_EQ(f.Timer1->Interval(), 1000);
  EXPECT_EQ(f.Timer2->Interval(), 0);
  for (auto* button : {f.Command1, f.Command2, f.Command3, f.Command5, f.Command6, f.Command7, f.Command12}) {
    EXPECT_EQ(button->iconSize(), QSize(38, 38)) << button->objectName().toStdString();
    EXPECT_TRUE(button->text().isEmpty());
  }
  for (auto* button : {f.Command8, f.Command9, f.Command10}) EXPECT_EQ(button->iconSize(), QSize(13, 13));
  EXPECT_FALSE(f.Image1->pixmap().isNull());
}

// What the user sees of "Random" on the black form, checked or not and without
// the focus: a light box inside a frame, a dark mark when checked, the caption green.
TEST(PlayerWindow, RandomShowsItsBoxOnTheBlackForm) {
  TempFolder folder;
  Window w(folder.path());
  auto& f = *w.form;
  f.show();
  // The window must be exposed before grabbing, or the grab would not show real painting.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  ASSERT_FALSE(f.Check1->hasFocus());
  QStyleOptionButton option;
  option.initFrom(f.Check1);
  // The indicator rectangle as the current style draws it, moved into central-widget coordinates
  // by the check box's position.
  const QRect box = f.Check1->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, f.Check1)
                        .translated(f.Check1->pos());
  // The caption area is the check box's rectangle with its left edge moved to just past the
  // indicator.
  const QRect caption = f.Check1->geometry().adjusted(box.right() - f.Check1->x() + 1, 0, 0, 0);
  // The lowest lightness found in the area, bounds included; 255 when every pixel is white.
  auto darkest = [](const QImage& image, QRect area) {
    int least = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      for (int x = area.left(); x <= area.right(); ++x) least = std::min(least, image.pixelColor(x, y).lightness());
    }
    return least;
  };
  for (bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked" : "unchecked");
    f.Check1->setChecked(checked);
    const QImage shot = f.centralWidget()->grab().toImage();
    // Inset by 3 pixels so only the box's inside is sampled, away from its frame.
    const QRect inside = box.adjusted(3, 3, -3, -3);
    EXPECT_GT(shot.pixelColor(inside.topLeft()).lightness(), 200) << "a light box";
    // The middle of the indicator's left edge is taken as its frame, which must be lighter than
    // the black background.
    EXPECT_GT(shot.pixelColor(box.left(), box.center().y()).lightness(), 60) << "its frame shows on black";
    EXPECT_LT(shot.pixelColor(box.left(), box.center().y()).lightness(), shot.pixelColor(inside.topLeft()).lightness())
        << "the frame is darker than the box";
    // A pixel darker than 128 inside the box counts as the mark.
    EXPECT_EQ(darkest(shot, inside) < 128, checked) << "the mark, only when checked";
    bool green = false;
    for (int y = caption.top(); y <= caption.bottom() && !green; ++y) {
      for (int x = caption.left(); x <= caption.right() && !green; ++x) green = shot.pixelColor(x, y) == QColor(0, 255, 0);
    }
    EXPECT_TRUE(green) << "the caption is green";
    // Near the caption's top-right corner there is no text, so the background there must be black.
    EXPECT_EQ(shot.pixelColor(caption.right() - 1, caption.top() + 1), QColor(0, 0, 0)) << "on black";
  }
}

TEST(PlayerWindow, MenuItemsHaveTheirCaptionsAndShortcuts) {
  TempFolder folder;
  Window w(folder.path());
  auto& f = *w.form;
  EXPECT_EQ(f.sa->title(), "&Mp3 Player");
  // The menu holds exactly these four actions, in this order; an empty shortcut string means the
  // action has none.
  ASSERT_EQ(f.sa->actions().size(), 4);
  const std::pair<QAction*, std::pair<QString, QString>> items[] = {
      {f.volumen, {"&Volume", "Ctrl+G"}},
      {f.ads, {"&Volume Control", ""}},
      {f.oprog, {"&About", ""}},
      {f.izlaz, {"&Exit", "Ctrl+X"}},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.sa->actions()[i], items[i].first);
    EXPECT_EQ(items[i].first->text(), items[i].second.first);
    EXPECT_EQ(items[i].first->shortcut().toString(), items[i].second.second);
  }
}

TEST(PlayerWindow, FocusStartsOnTheFileListAndTabsInTheDesignOrder) {
  TempFolder folder;
  Window w(folder.path());
  auto& f = *w.form;
  f.show();
  f.activateWindow();
  // Focus is checked only once the window is truly active, since an inactive window reports no
  // focus widget.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_EQ(QApplication::focusWidget(), f.File1);
  // Disabled and hidden controls are passed over.
  const QWidget* expected[] = {f.Command1, f.Command4, f.slider->control(), f.Command5, f.Command7,
                               f.Slider3->control(), f.Command8, f.Command9, f.Command10, f.Command11, f.Check1};
  for (const auto* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
}

TEST(PlayerWindow, LoadSetsTheVolumeSliderWithoutWritingTheVolume) {
  // The rows fit value = volume + 5000 held within 0..5000: -2000 gives 3000, -7000 gives 0 and
  // 300 gives 5000.
  const std::pair<int, int> cases[] = {{0, 5000}, {-5000, 0}, {-2000, 3000}, {-7000, 0}, {300, 5000}};
  for (auto [volume, value] : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << volume);
    TempFolder folder;
    Window w(folder.path(), volume);
    EXPECT_EQ(w.form->Slider3->Value(), value) << volume;
    // The component keeps the volume it started with, and load makes no call to it.
    EXPECT_EQ(w.component.volume, volume);
    EXPECT_TRUE(w.component.calls.empty()) << "nothing is written to the component";
  }
}

TEST(PlayerWindow, LoadShowsTheProgramFolderAndCentresTheWindow) {
  // Only the two .mp3 files are listed; the text file is left out, and nothing is selected.
  TempFolder folder({"b.mp3", "a.mp3", "notes.txt"});
  Window w(folder.path());
  auto& f = *w.form;
  EXPECT_EQ(f.File1->Path(), folder.path());
  EXPECT_EQ(f.File1->ListCount(), 2);
  EXPECT_EQ(f.File1->ListIndex(), -1);
  // Centred before the first show and again once the window manager has placed the frame.
  expectCentred(f);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  expectCentred(f);
}

// Also when the folder cannot be read and the start-up ends early with a warning.
TEST(PlayerWindow, TheWindowIsCentredWhenTheProgramFolderCannotBeRead) {
  TempFolder folder;
  // A path that does not exist: start-up shows one warning that names it.
  Window w(folder.file("gone"));
  ASSERT_EQ(w.boxes.shown.size(), 1u);
  EXPECT_TRUE(w.boxes.shown[0].prompt.contains("gone"));
  w.form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.form.get()));
  expectCentred(*w.form);
}

// The three ways to ask for the window to close, each answered Yes, No or Enter.
struct CloseCase {
  const char* path;
  int answer;
  bool ends;
};

// The Exit button gets a real mouse click so it goes through the button's own click handling.
void requestClose(player::Form1& form, const char* path) {
  if (std::string(path) == "Exit button") {
    QTest::mouseClick(form.Command4, Qt::LeftButton);
  } else {
    form.close();  // the title bar's close button and the window menu's Close
  }
}

TEST(PlayerWindow, EveryClosePathAsksTheExitQuestion) {
  const CloseCase cases[] = {{"Exit button", forms::kYes, true},
                             {"Exit button", forms::kNo, false},
                             {"close button", forms::kYes, true},
                             {"close button", forms::kNo, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << ", answered " << c.answer);
    TempFolder folder;
    Window w(folder.path());
    w.form->show();
    // The About window is open, so the test can check that it ends with the program.
    w.form->aboutWindows().show();
    // Scripts the reply to the one question box.
    w.boxes.answers = {c.answer};
    requestClose(*w.form, c.path);
    EXPECT_EQ(w.boxes.shown.size(), 1u) << c.path;
    if (w.boxes.shown.empty()) continue;
    EXPECT_EQ(w.boxes.shown[0].prompt, "Do you realy want to exit?");
    EXPECT_EQ(w.boxes.shown[0].style, forms::kQuestion + forms::kYesNo);
    EXPECT_EQ(w.boxes.shown[0].title, "Exit");
    EXPECT_EQ(w.endCalls, c.ends ? 1 : 0) << c.path;
    EXPECT_EQ(w.form->isVisible(), !c.ends) << c.path;
    // window() returns null once the About window has ended.
    EXPECT_EQ(w.form->aboutWindows().window() != nullptr, !c.ends) << "the About window ends with the program";
    // After the program ends, Timer1 no longer runs.
    EXPECT_EQ(w.form->Timer1->fire(), !c.ends) << "no tick runs after the end";
  }
}

TEST(PlayerWindow, EnterInTheRealExitQuestionAnswersYes) {
  TempFolder folder;
  // Real message boxes, so the keypress goes to a real dialog.
  forms::QtMessageBoxes realBoxes;
  ScriptedComponent component;
  RecordingStarter starter;
  ScriptedRandom random;
  int ended = 0;
  player::Form1 form({.media = component, .boxes = realBoxes, .starter = starter, .random = random,
                      .programFolder = folder.path(), .endProgram = [&] { ++ended; }, .manualTimers = true});
  form.show();
  // Queued with a zero delay, so it runs inside the question's modal event loop that close()
  // starts, and presses Return there; without the queue, close() would wait for an answer that
  // never comes.
  QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
  form.close();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(form.isVisible());
}

// Ctrl+X ends at once: no question, one end call, the form hidden and the About window gone.
TEST(PlayerWindow, CtrlXEndsAtOnceWithoutAQuestion) {
  TempFolder folder;
  Window w(folder.path());
  w.form->show();
  w.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
  w.form->aboutWindows().show();
  // Showing About can take the activation away, so the form is activated again before the
  // keypress.
  w.form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.form.get()));
  QTest::keyClick(w.form.get(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(w.boxes.shown.empty());
  EXPECT_EQ(w.endCalls, 1);
  EXPECT_FALSE(w.form->isVisible());
  EXPECT_EQ(w.form->aboutWindows().window(), nullptr);
}

TEST(PlayerWindow, AboutShowsOneAboutWindow) {
  TempFolder folder;
  Window w(folder.path());
  // Triggering About twice must reuse the same window.
  w.form->oprog->trigger();
  auto* first = w.form->aboutWindows().window();
  w.form->oprog->trigger();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(w.form->aboutWindows().window(), first);
  EXPECT_TRUE(first->isVisible());
  // Ends the About window so it does not outlive the test.
  w.form->aboutWindows().end();
}

}  // namespace
