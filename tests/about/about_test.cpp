// The About window, driven as the user drives it, on the offscreen platform.
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QUrl>
#include <vector>

#include <gtest/gtest.h>

#include "about/AboutWindows.h"
#include "about/Credits.h"
#include "about/Form3.h"
#include "forms/Look.h"
#include "forms/MessageBoxes.h"
#include "forms/Twips.h"

namespace {

namespace credits = about::credits;

// Answers every box with OK and remembers what was asked.
class ScriptedBoxes final : public forms::MessageBoxes {
 public:
  // One box request, kept in order so a test can check how many boxes were asked for and with
  // which parent, prompt, style and title.
  struct Call {
    QWidget* parent;
    QString prompt;
    int style;
    QString title;
  };
  // Records the request and returns kOk without showing anything, so no test ever waits on a modal
  // box.
  int show(QWidget* parent, const QString& prompt, int style, const QString& title) override {
    calls.push_back({parent, prompt, style, title});
    return forms::kOk;
  }
  std::vector<Call> calls;
};

// Stands in for the desktop's mail program.
class MailHandler : public QObject {
  Q_OBJECT

 public slots:
  // The slot's name must match the "open" passed to setUrlHandler below; each URL the desktop
  // services would open is appended, so a test can count the openings.
  void open(const QUrl& url) { urls.append(url); }

 public:
  QList<QUrl> urls;
};

// Registers the handler for the test's length only, so that the other tests see
// the platform's own (failing) behaviour.
class MailHandlerRegistration {
 public:
  // From here on, QDesktopServices hands every mailto URL to the handler's open slot instead of to
  // the platform.
  explicit MailHandlerRegistration(MailHandler* handler) {
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), handler, "open");
  }
  // Unregistering in the destructor restores the platform's behaviour even when a test leaves
  // early through a failed ASSERT.
  ~MailHandlerRegistration() { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
  // Copies are deleted because each copy would unregister the scheme again when destroyed.
  MailHandlerRegistration(const MailHandlerRegistration&) = delete;
  MailHandlerRegistration& operator=(const MailHandlerRegistration&) = delete;
};

// Counts the visible top-level windows named Form3; an About window hidden by OK is alive but not
// counted here.
int aboutWindowsOnScreen() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("Form3") && widget->isVisible()) ++count;
  }
  return count;
}

// Counts every top-level Form3, shown or hidden, that is not yet deleted; a window handed to
// deleteLater stays counted until deleteClosedWindows runs.
int aboutWindowsAlive() {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String("Form3")) ++count;
  }
  return count;
}

// Runs the pending deferred deletions without an event loop, so a window scheduled for deletion is
// really gone before the next check.
void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

template <typename T = QWidget>
T* control(QWidget* window, const char* name) {
  // Looks only among the window's direct children, so a nested widget of the same name is never
  // picked; nullptr when the name is absent or the type differs.
  return window->findChild<T*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

// Compares the frame's centre, title bar included, with the centre of the screen's available area;
// a total offset of one pixel is allowed for halves lost in integer division.
void expectCentred(const QWidget* window) {
  const QPoint screenCentre = window->screen()->availableGeometry().center();
  const QPoint offset = window->frameGeometry().center() - screenCentre;
  EXPECT_LE(offset.manhattanLength(), 1) << "window at " << window->x() << "," << window->y();
}

class AboutWindowTest : public ::testing::Test {
 protected:
  // The player window is shown first, so tests can see whether the About window leaves it shown or
  // shows it again.
  void SetUp() override { player.show(); }
  void TearDown() override {
    // end removes any About window still alive; after the deferred deletions none may remain,
    // whatever the test did to it.
    windows.end();
    deleteClosedWindows();
    EXPECT_EQ(aboutWindowsAlive(), 0);
  }

  // Waits until the offscreen platform has exposed the window, so its geometry and grabs are real;
  // returns nullptr after a failed expectation so callers can ASSERT on it.
  about::Form3* showAbout() {
    windows.show();
    about::Form3* window = windows.window();
    EXPECT_NE(window, nullptr);
    if (window) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    return window;
  }

  QWidget player;
  ScriptedBoxes boxes;
  // Members are built in declaration order, so the player window and the boxes exist before the
  // About windows take them.
  about::AboutWindows windows{&player, boxes};
};

TEST_F(AboutWindowTest, NoWindowBeforeTheFirstAbout) {
  // Nothing is built until the first show.
  EXPECT_EQ(windows.window(), nullptr);
  EXPECT_EQ(aboutWindowsAlive(), 0);
}

TEST_F(AboutWindowTest, WindowDesign) {
  about::Form3* window = showAbout();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->objectName(), "Form3");
  EXPECT_EQ(window->windowTitle(), "About");
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->parentWidget(), nullptr) << "the About window has no owner";
  EXPECT_EQ(window->windowModality(), Qt::NonModal);

  // The size is given in twips and converted by the same helper the window uses; equal minimum and
  // maximum sizes make it fixed.
  const QSize client = forms::twipsSize(4605, 4185);
  EXPECT_EQ(window->size(), client);
  EXPECT_EQ(window->minimumSize(), client) << "the user cannot resize the window";
  EXPECT_EQ(window->maximumSize(), client);

  // Only the close box is offered: no minimise and no maximise button.
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

  expectCentred(window);
  EXPECT_TRUE(player.isVisible()) << "the player window stays as it was";

  // The background between the controls is black: the strip left of the banner.
  const QImage shot = window->grab().toImage();
  // The points lie in the corners and in the strip left of the banner, away from every control, so
  // each must show the plain black background.
  for (const QPoint& point : {QPoint(2, 2), QPoint(2, 150), QPoint(window->width() - 3, window->height() - 3)}) {
    EXPECT_EQ(shot.pixelColor(point), forms::kBlack) << point.x() << "," << point.y();
  }
}

// One expected control: its twips rectangle, its text and whether its font is bold.
struct ControlRow {
  const char* name;
  QRect twips;  // left, top, width, height
  QString text;
  bool bold;
};

TEST_F(AboutWindowTest, ControlsStandAtTheirPlaces) {
  const ControlRow rows[] = {
      {"Image1", {240, 120, 4200, 2025}, {}, false},
      {"Label1", {840, 2280, 3015, 255}, credits::kProductTitle, true},
      {"Label2", {600, 2640, 3495, 255}, credits::kCopyrightNotice, false},
      {"Label3", {120, 3000, 4455, 255}, credits::kProgrammerCredit, false},
      {"Label4", {120, 3360, 4455, 255}, credits::kBetaTestingCredit, false},
      {"Command1", {3480, 3840, 975, 255}, QStringLiteral("OK"), false},
  };
  about::Form3* window = showAbout();
  ASSERT_NE(window, nullptr);

  std::vector<QWidget*> controls;
  // Each control is checked for place and font, then for the properties of its type, button or
  // label.
  for (const ControlRow& row : rows) {
    SCOPED_TRACE(row.name);
    QWidget* widget = control(window, row.name);
    EXPECT_NE(widget, nullptr);
    if (!widget) continue;
    controls.push_back(widget);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->geometry(),
              forms::twipsRect(row.twips.left(), row.twips.top(), row.twips.width(), row.twips.height()));
    // The expected boldness is compared for every row, buttons and the picture included.
    EXPECT_EQ(widget->font().bold(), row.bold);

    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text(), row.text);
      EXPECT_FALSE(button->isDefault()) << "no default button";
      EXPECT_FALSE(button->autoDefault());
      continue;
    }
    auto* label = qobject_cast<QLabel*>(widget);
    EXPECT_NE(label, nullptr);
    if (!label) continue;
    // Image1 shows a picture, so its text and label styling are skipped.
    if (QLatin1String(row.name) == QLatin1String("Image1")) continue;
    EXPECT_EQ(label->text(), row.text);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), forms::kGreen);
    EXPECT_EQ(label->palette().color(QPalette::Window), forms::buttonTextColour());
    EXPECT_TRUE(label->autoFillBackground()) << "each label paints its whole box";
    // The text's width in the label's own font must fit the box, so no credit is clipped or
    // wrapped.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
        << "one line that fits its box";
  }

  // Nothing else on the window, and no two controls overlap.
  EXPECT_EQ(window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), qsizetype(std::size(rows)));
  // Each pair is compared once, since j starts after i.
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
          << rows[i].name << " and " << rows[j].name;
    }
  }
}

TEST_F(AboutWindowTest, CopyrightNoticeHasSignAndYear) {
  EXPECT_TRUE(credits::kCopyrightNotice.contains(QChar(0x00A9)));
  // The year must stand as four digits between word boundaries, not as part of a longer number.
  EXPECT_TRUE(credits::kCopyrightNotice.contains(QRegularExpression(QStringLiteral("\\b\\d{4}\\b"))));
}

TEST_F(AboutWindowTest, BannerAndIconFromTheResources) {
  // The test is skipped, not failed, when the build carries no pictures in its resources.
  if (!QFile::exists(QStringLiteral(":/banner.bmp")) || !QFile::exists(QStringLiteral(":/tunewhirl.ico"))) {
    GTEST_SKIP() << "the pictures :/banner.bmp and :/tunewhirl.ico are not in the resources";
  }
  about::Form3* window = showAbout();
  ASSERT_NE(window, nullptr);
  auto* image = control<QLabel>(window, "Image1");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->pixmap().size(), QSize(800, 383));
  // The pixmap keeps its own size; scaled contents make the label stretch it over the whole box.
  EXPECT_TRUE(image->hasScaledContents()) << "the banner is stretched to its box";
  EXPECT_FALSE(window->windowIcon().isNull());
}

TEST_F(AboutWindowTest, ArrowOverEveryControlButTheMailLinks) {
  about::Form3* window = showAbout();
  ASSERT_NE(window, nullptr);
  // Label2 and Label3 are left out here: they carry the hand cursor tested below.
  for (const char* name : {"Image1", "Label1", "Label4", "Command1"}) {
    SCOPED_TRACE(name);
    QWidget* widget = control(window, name);
    EXPECT_NE(widget, nullptr);
    if (!widget) continue;
    const QPoint centre = widget->geometry().center();
    // childAt at the centre proves this control is the one the mouse reaches, so its cursor is the
    // one shown there.
    EXPECT_EQ(window->childAt(centre), widget);
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
  }
  // The point (2, 2) is bare background, where no control is found and the window's own cursor
  // applies.
  EXPECT_EQ(window->childAt(QPoint(2, 2)), nullptr);
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor) << "the background";
}

TEST_F(AboutWindowTest, HandOverTheMailLinks) {
  if (!QFile::exists(QStringLiteral(":/hand.cur"))) {
    GTEST_SKIP() << "the hand cursor :/hand.cur is not in the resources";
  }
  about::Form3* window = showAbout();
  ASSERT_NE(window, nullptr);
  for (const char* name : {"Label2", "Label3"}) {
    SCOPED_TRACE(name);
    QWidget* widget = control(window, name);
    EXPECT_NE(widget, nullptr);
    if (!widget) continue;
    EXPECT_EQ(window->childAt(widget->geometry().center()), widget);
    const QCursor cursor = widget->cursor();
    // A cursor made from a picture reports BitmapCursor; its size and hot spot show which picture
    // it is.
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    EXPECT_EQ(cursor.hotSpot(), QPoint(12, 1)) << "the tip of the index finger";
  }
}

TEST_F(AboutWindowTest, SecondAboutShowsTheSameWindow) {
  about::Form3* first = showAbout();
  ASSERT_NE(first, nullptr);
  // The window is moved off centre, so a second show that centred it again would be seen.
  first->move(30, 40);
  windows.show();
  EXPECT_EQ(windows.window(), first);
  EXPECT_EQ(aboutWindowsAlive(), 1);
  EXPECT_EQ(aboutWindowsOnScreen(), 1);
  EXPECT_EQ(first->pos(), QPoint(30, 40)) << "showing it again does not centre it";
}

TEST_F(AboutWindowTest, OkHidesAndTheNextAboutShowsItWhereItWas) {
  about::Form3* window = showAbout();
  ASSERT_NE(window, nullptr);
  QPointer<about::Form3> watched = window;
  const QPoint moved(40, 50);
  window->move(moved);
  player.hide();  // so that "OK" is seen to show it

  // OK hides the About window and shows the player window again.
  QTest::mouseClick(control(window, "Command1"), Qt::LeftButton);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(player.isVisible());
  // Running the deferred deletions proves that OK scheduled none.
  deleteClosedWindows();
  ASSERT_FALSE(watched.isNull()) << "OK only hides the window";
  EXPECT_EQ(windows.window(), window);

  windows.show();
  EXPECT_EQ(windows.window(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), moved);
  EXPECT_EQ(aboutWindowsAlive(), 1);
}

TEST_F(AboutWindowTest, CloseBoxDestroysAndTheNextAboutCentresAnew) {
  about::Form3* window = showAbout();
  ASSERT_NE(window, nullptr);
  QPointer<about::Form3> closed = window;
  window->move(10, 20);

  // The close box ends the window for good: the owner forgets it at once, before any deletion
  // runs.
  EXPECT_TRUE(window->close());
  EXPECT_EQ(windows.window(), nullptr);
  EXPECT_TRUE(player.isVisible());
  EXPECT_TRUE(boxes.calls.empty()) << "nothing asks";

  // The next "&About" straight away, before the event loop deletes the old one.
  about::Form3* fresh = showAbout();
  ASSERT_NE(fresh, nullptr);
  // The closed window may still exist at this point, so a different pointer shows that a new
  // window was built.
  EXPECT_NE(fresh, closed.data());
  deleteClosedWindows();
  EXPECT_TRUE(closed.isNull());
  EXPECT_EQ(windows.window(), fresh);
  EXPECT_EQ(aboutWindowsAlive(), 1);
  expectCentred(fresh);
}

TEST_F(AboutWindowTest, EnterAndEscapeAreBoundToNothing) {
  about::Form3* window = showAbout();
  ASSERT_NE(window, nullptr);
  player.hide();
  // Neither Return, Enter nor Escape may act, since OK is no default button and no key is bound to
  // it.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    QTest::keyClick(window, key);
    EXPECT_TRUE(window->isVisible()) << key;
  }
  EXPECT_FALSE(player.isVisible()) << "no key ran OK";
}

// A real double click: press, release, then the double-click press and its release.
void doubleClick(QWidget* widget) {
  QTest::mouseClick(widget, Qt::LeftButton);
  QTest::mouseDClick(widget, Qt::LeftButton);
  QTest::mouseRelease(widget, Qt::LeftButton);
}

struct LinkRow {
  const char* name;
  QString address;  // empty: the control is no link
};

// Two rows are mail links; the rest are checked to open nothing.
const LinkRow kLinkRows[] = {
    {"Label2", credits::kCopyrightAddress},
    {"Label3", credits::kProgrammerAddress},
    {"Label1", {}},
    {"Label4", {}},
    {"Image1", {}},
    {"Command1", {}},
};

// Per row, a click, a double click and a second click: a link opens once for each, three times in
// all.
TEST_F(AboutWindowTest, ClickAndDoubleClickOpenTheMailLinkOnceEach) {
  MailHandler mail;
  MailHandlerRegistration registration(&mail);
  for (const LinkRow& row : kLinkRows) {
    SCOPED_TRACE(row.name);
    about::Form3* window = showAbout();
    EXPECT_NE(window, nullptr);
    if (!window) continue;
    // The place is kept to prove that the clicks neither move nor centre the window.
    const QPoint place = window->pos();
    QWidget* widget = control(window, row.name);
    EXPECT_NE(widget, nullptr);
    if (!widget) continue;
    // Cleared per row, because earlier rows may have opened links already.
    mail.urls.clear();

    QTest::mouseClick(widget, Qt::LeftButton);
    doubleClick(widget);
    QTest::mouseClick(widget, Qt::LeftButton);

    if (row.address.isEmpty()) {
      EXPECT_TRUE(mail.urls.isEmpty());
      continue;
    }
    const QUrl expected(QStringLiteral("mailto:") + row.address);
    EXPECT_EQ(mail.urls, QList<QUrl>({expected, expected, expected}))
        << "a click, a double click and a click";
    // The address must come back from QUrl unchanged, so nothing in it was encoded.
    EXPECT_EQ(expected.toString(), QStringLiteral("mailto:") + row.address);
    EXPECT_TRUE(window->isVisible()) << "the About window stays shown";
    EXPECT_EQ(window->pos(), place);
  }
  EXPECT_TRUE(boxes.calls.empty()) << "no message while the links open";
}

TEST_F(AboutWindowTest, ReleaseOutsideTheLinkOpensNothing) {
  MailHandler mail;
  MailHandlerRegistration registration(&mail);
  about::Form3* window = showAbout();
  ASSERT_NE(window, nullptr);
  QWidget* label = control(window, "Label2");
  ASSERT_NE(label, nullptr);
  QTest::mousePress(label, Qt::LeftButton);
  // The release lands 20 pixels below the label, outside the control that took the press, so no
  // link opens.
  QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(label->width() / 2, label->height() + 20));
  EXPECT_TRUE(mail.urls.isEmpty());
}

TEST_F(AboutWindowTest, LinkThatCannotOpenShowsOneWarning) {
  // No handler: on the offscreen platform openUrl fails by itself.
  for (const LinkRow& row : kLinkRows) {
    if (row.address.isEmpty()) continue;
    SCOPED_TRACE(row.name);
    // Cleared per row so that each link's single warning is counted alone.
    boxes.calls.clear();
    about::Form3* window = showAbout();
    EXPECT_NE(window, nullptr);
    if (!window) continue;
    QTest::mouseClick(control(window, row.name), Qt::LeftButton);
    EXPECT_EQ(boxes.calls.size(), 1u);
    if (boxes.calls.empty()) continue;
    const ScriptedBoxes::Call& call = boxes.calls.front();
    // An exclamation box with only OK, parented to the About window.
    EXPECT_EQ(call.style, forms::kExclamation + forms::kOkOnly);
    EXPECT_TRUE(call.prompt.contains(row.address)) << call.prompt.toStdString();
    EXPECT_TRUE(call.prompt.contains(QStringLiteral("mail link could not be opened"))) << call.prompt.toStdString();
    EXPECT_FALSE(call.title.isEmpty());
    EXPECT_EQ(call.parent, window);
    EXPECT_TRUE(window->isVisible());
  }
}

TEST_F(AboutWindowTest, EndRemovesTheWindowShownOrHidden) {
  // end is tried on a window that is shown and on one hidden by OK.
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    about::Form3* window = showAbout();
    EXPECT_NE(window, nullptr);
    if (!window) continue;
    // Calling the OK handler directly hides the window without a mouse click.
    if (hidden) window->Command1_Click();
    QPointer<about::Form3> watched = window;
    windows.end();
    // The guarded pointer turns null once the widget is destroyed, so end deletes it at once
    // instead of scheduling it.
    EXPECT_TRUE(watched.isNull()) << "the window goes at once";
    EXPECT_EQ(windows.window(), nullptr);
    EXPECT_EQ(aboutWindowsAlive(), 0);
  }
  // A second end with no window left must do nothing; TearDown calls it once more as well.
  windows.end();  // nothing left to end
}

}  // namespace

#include "about_test.moc"
