// The player window's design: its controls, their places and start states, the
// menu, the focus order and the wiring of every event to its handler.
#include "Form1.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStyleHints>
#include <QTimer>
#include <algorithm>

#include "about/AboutWindows.h"
#include "forms/CentredPlacement.h"
#include "forms/DirListBox.h"
#include "forms/DriveListBox.h"
#include "forms/FileListBox.h"
#include "forms/Look.h"
#include "forms/MessageBoxes.h"
#include "forms/RuntimeError.h"
#include "forms/Slider.h"
#include "forms/Timer.h"
#include "forms/Twips.h"
#include "MediaComponent.h"

namespace player {

namespace {

// The client area's design size; createControls turns it into pixels with forms::twipsSize and
// fixes the central widget at that size, so every twipsRect below is placed inside it.
constexpr int kClientWidth = 8400;   // twips
constexpr int kClientHeight = 5730;  // twips

// The icon size is set to the picture's own size, so each bitmap is drawn as it is and not scaled
// to the style's default icon size.
QPushButton* pictureButton(QWidget* parent, const char* name, const QString& picture, QRect place) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  const QPixmap pixmap(picture);
  button->setIcon(QIcon(pixmap));
  button->setIconSize(pixmap.size());
  button->setGeometry(place);
  return button;
}

// The shared look of Label1 to Label5: the bold label font and the colours set through
// forms::setColours.
QLabel* label(QWidget* parent, const char* name, QRect place) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);  // file names are never markup
  label->setFont(forms::boldLabelFont());
  forms::setColours(label, forms::kGreen, forms::buttonTextColour());
  label->setGeometry(place);
  return label;
}

// Auto-default is off, so having focus does not make the button a default button.
QPushButton* textButton(QWidget* parent, const char* name, const QString& caption, QRect place) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  button->setGeometry(place);
  return button;
}

}  // namespace

// The steps run in order because each one uses what the step before made: menu, tab order and
// wiring all need the controls. Form1_Load runs last, on a window that is built and sized. It goes
// through dispatch, so an error it throws is shown as a warning and does not escape the
// constructor.
Form1::Form1(Form1Services services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      Mp1(services.media),
      services_(std::move(services)) {
  setObjectName("Form1");
  setWindowTitle("Quillmere Mp3 Player");
  setWindowIcon(QIcon(":/tunewhirl.ico"));
  createControls();
  createMenu();
  setTabOrder();
  connectEvents();
  about_ = std::make_unique<about::AboutWindows>(this, services_.boxes);
  // The placement gets the screen through a callback, so it asks for the window's current screen
  // each time it needs one.
  placement_ = new forms::CentredPlacement(this, [this] { return screen(); });

  // The client area below the menu bar is the design's, and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Runs after the fixed-size constraint, so the window takes the size of the client area plus the
  // menu bar.
  adjustSize();

  File1->setFocus();
  dispatch(&Form1::Form1_Load);
}

Form1::~Form1() = default;

void Form1::createControls() {
  auto* client = new QWidget(this);
  client->setObjectName("client");
  client->setFixedSize(forms::twipsSize(kClientWidth, kClientHeight));
  // Only the background is black: controls without colours of their own keep
  // the system's look.
  QPalette background = client->palette();
  background.setColor(QPalette::Window, forms::kBlack);
  client->setPalette(background);
  client->setAutoFillBackground(true);
  setCentralWidget(client);

  // Created first, so that every other control lies above it: the picture shows
  // only in the strips above and left of the file list.
  Image1 = new QLabel(client);
  Image1->setObjectName("Image1");
  Image1->setPixmap(QPixmap(":/circuit.gif"));
  Image1->setScaledContents(true);
  // The negative origin puts the picture's top-left corner outside the client area, so that corner
  // is cut off. Only the strips described above stay visible.
  Image1->setGeometry(forms::twipsRect(-120, -120, 2280, 2160));

  File1 = new forms::FileListBox(client);
  File1->setObjectName("File1");
  File1->setPattern("*.mp3");
  forms::setColours(File1, forms::kGreen, forms::buttonTextColour());
  File1->setGeometry(forms::twipsRect(120, 480, 3855, 4515));

  Label1 = label(client, "Label1", forms::twipsRect(4320, 600, 3135, 495));
  Label1->setWordWrap(true);
  Label4 = label(client, "Label4", forms::twipsRect(4320, 1200, 3135, 255));
  Label2 = label(client, "Label2", forms::twipsRect(4320, 1440, 3135, 255));
  Label3 = label(client, "Label3", forms::twipsRect(4320, 1680, 3135, 255));

  slider = new forms::Slider(client);
  slider->setObjectName("slider");
  slider->setMin(0);
  slider->setMax(10);
  slider->setValue(0);
  slider->setGeometry(forms::twipsRect(4320, 2040, 3135, 315));

  Command6 = pictureButton(client, "Command6", ":/start.bmp", forms::twipsRect(4080, 2520, 615, 615));
  Command7 = pictureButton(client, "Command7", ":/back.bmp", forms::twipsRect(4680, 2520, 615, 615));
  Command3 = pictureButton(client, "Command3", ":/stop.bmp", forms::twipsRect(5280, 2520, 615, 615));
  Command2 = pictureButton(client, "Command2", ":/pause.bmp", forms::twipsRect(5880, 2520, 615, 615));
  Command1 = pictureButton(client, "Command1", ":/play.bmp", forms::twipsRect(6480, 2520, 615, 615));
  Command5 = pictureButton(client, "Command5", ":/forward.bmp", forms::twipsRect(7080, 2520, 615, 615));
  Command12 = pictureButton(client, "Command12", ":/end.bmp", forms::twipsRect(7680, 2520, 615, 615));
  // Start, stop, pause and end begin disabled; play, back and forward are enabled from the start.
  for (auto* off : {Command6, Command3, Command2, Command12}) off->setEnabled(false);

  Drive1 = new forms::DriveListBox(client);
  Drive1->setObjectName("Drive1");
  Drive1->setFont(forms::boldLabelFont());
  forms::setColours(Drive1, forms::kGreen, forms::kBlack);
  Drive1->setGeometry(forms::twipsRect(4080, 3360, 3615, 315));
  // Hidden from the start, but still wired, and still in the tab order set below.
  Drive1->setVisible(false);

  Dir1 = new forms::DirListBox(client);
  Dir1->setObjectName("Dir1");
  Dir1->setFont(forms::boldLabelFont());
  forms::setColours(Dir1, forms::kGreen, forms::kBlack);
  Dir1->setGeometry(forms::twipsRect(4080, 3840, 3615, 1215));
  Dir1->setVisible(false);

  Label5 = label(client, "Label5", forms::twipsRect(120, 5280, 735, 255));
  Label5->setText("Volume:");

  Slider3 = new forms::Slider(client);
  Slider3->setObjectName("Slider3");
  Slider3->setMin(0);
  Slider3->setMax(5000);
  Slider3->setGeometry(forms::twipsRect(960, 5280, 1515, 255));

  Command8 = pictureButton(client, "Command8", ":/volume_down.bmp", forms::twipsRect(2520, 5280, 255, 255));
  Command9 = pictureButton(client, "Command9", ":/volume_up.bmp", forms::twipsRect(2760, 5280, 255, 255));
  Command10 = pictureButton(client, "Command10", ":/mute.bmp", forms::twipsRect(3000, 5280, 255, 255));

  Check1 = new QCheckBox("Random", client);
  Check1->setObjectName("Check1");
  forms::setCheckBoxColours(Check1, forms::kGreen, forms::kBlack);
  Check1->setGeometry(forms::twipsRect(4080, 5280, 1575, 255));

  Command11 = textButton(client, "Command11", "Open", forms::twipsRect(5760, 5280, 1215, 375));
  Command4 = textButton(client, "Command4", "Exit", forms::twipsRect(7080, 5280, 615, 375));

  // Both timers take their manual mode from services_.manualTimers.
  Timer1 = new forms::Timer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setManual(services_.manualTimers);
  Timer1->setInterval(1000);
  Timer2 = new forms::Timer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setManual(services_.manualTimers);
  Timer2->setInterval(0);
}

void Form1::createMenu() {
  sa = menuBar()->addMenu("&Mp3 Player");
  sa->setObjectName("sa");
  volumen = sa->addAction("&Volume");
  volumen->setObjectName("volumen");
  volumen->setShortcut(QKeySequence("Ctrl+G"));
  ads = sa->addAction("&Volume Control");
  ads->setObjectName("ads");
  oprog = sa->addAction("&About");
  oprog->setObjectName("oprog");
  izlaz = sa->addAction("&Exit");
  izlaz->setObjectName("izlaz");
  izlaz->setShortcut(QKeySequence("Ctrl+X"));
  // The shortcuts work anywhere in the window, also while the menu is closed.
  for (auto* action : {volumen, ads, oprog, izlaz}) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
}

void Form1::setTabOrder() {
  // Every widget in this list gets StrongFocus, including the hidden Drive1 and Dir1.
  QWidget* order[] = {File1,   Command1,         Command2, Command3, Command4,  slider,
                      Command6, Command5,        Command7, Slider3,  Command8,  Command9,
                      Command10, Command11,      Drive1,   Dir1,     Command12, Check1};
  for (auto* widget : order) widget->setFocusPolicy(Qt::StrongFocus);
  // Chains each widget to the one before it, so Tab goes File1, Command1, … Check1 in this array's
  // order.
  for (size_t i = 1; i < std::size(order); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  Image1->setFocusPolicy(Qt::NoFocus);
  // The picture and the labels never take focus, so Tab skips them.
  for (auto* text : {Label1, Label2, Label3, Label4, Label5}) text->setFocusPolicy(Qt::NoFocus);
}

void Form1::connectEvents() {
  // Every event wired through this helper goes through dispatch. It is ignored after endProgram,
  // and an exception from the handler becomes a warning box.
  auto on = [this](auto* sender, auto signal, void (Form1::*handler)()) {
    connect(sender, signal, this, [this, handler] { dispatch(handler); });
  };
  on(Command4, &QPushButton::clicked, &Form1::Command4_Click);
  on(izlaz, &QAction::triggered, &Form1::izlaz_Click);
  on(oprog, &QAction::triggered, &Form1::oprog_Click);

  // A folder that cannot be opened goes back to the list that was asked to open
  // it: the change handlers' errors travel back through the lists (plain calls,
  // no signals), each list returns to the folder it had, and the list the user
  // acted on reports the failure, so the three lists stay in step. The warning
  // waits for the end of a double click, so that the user can still open
  // another folder when the open one has gone.
  Drive1->setChangeHandler([this] {
    // Called without dispatch, so an error from Drive1_Change goes back to the list as the comment
    // above requires. Only the ended_ guard is kept.
    if (!ended_) Drive1_Change();
  });
  Dir1->setChangeHandler([this] {
    if (!ended_) Dir1_Change();
  });
  // The number that comes with OpenFailed is not used; only the text is shown.
  auto warn = [this](int, const QString& text) { showWarningAfterClicks(text, windowTitle()); };
  connect(Drive1, &forms::DriveListBox::OpenFailed, this, warn);
  connect(Dir1, &forms::DirListBox::OpenFailed, this, warn);
  // The error is shown through the delayed warning, not dispatch's immediate one, so a click that
  // starts a double click is not broken up by a box.
  connect(Dir1, &forms::DirListBox::Click, this, [this] {
    if (ended_) return;
    try {
      Dir1_Click();
    } catch (const std::exception& error) {
      showWarningAfterClicks(QString::fromStdString(error.what()), windowTitle());
    }
  });
  on(Command11, &QPushButton::clicked, &Form1::Command11_Click);

  on(File1, &forms::FileListBox::Click, &Form1::File1_Click);
  on(File1, &forms::FileListBox::DblClick, &Form1::File1_DblClick);

  on(Command1, &QPushButton::clicked, &Form1::Command1_Click);
  on(Command2, &QPushButton::clicked, &Form1::Command2_Click);
  on(Command3, &QPushButton::clicked, &Form1::Command3_Click);

  on(Timer1, &forms::Timer::Tick, &Form1::Timer1_Timer);
  on(Timer2, &forms::Timer::Tick, &Form1::Timer2_Timer);

  on(slider, &forms::Slider::Scroll, &Form1::slider_Scroll);
  on(Command6, &QPushButton::clicked, &Form1::Command6_Click);
  on(Command12, &QPushButton::clicked, &Form1::Command12_Click);
  on(Command7, &QPushButton::clicked, &Form1::Command7_Click);
  on(Command5, &QPushButton::clicked, &Form1::Command5_Click);

  on(Slider3, &forms::Slider::Click, &Form1::Slider3_Click);
  on(Slider3, &forms::Slider::Scroll, &Form1::Slider3_Scroll);
  on(Command9, &QPushButton::clicked, &Form1::Command9_Click);
  on(Command8, &QPushButton::clicked, &Form1::Command8_Click);
  on(Command10, &QPushButton::clicked, &Form1::Command10_Click);
  on(volumen, &QAction::triggered, &Form1::volumen_Click);
  on(ads, &QAction::triggered, &Form1::ads_Click);
}

// The one guard for wired handlers: after endProgram sets ended_, nothing runs. An exception
// derived from std::exception becomes an exclamation box titled with the window title.
void Form1::dispatch(void (Form1::*handler)()) {
  if (ended_) return;
  try {
    (this->*handler)();
  } catch (const std::exception& error) {
    showWarning(QString::fromStdString(error.what()), windowTitle());
  }
}

// After endProgram the close is always accepted, without asking Form1_Unload again. Otherwise a
// nonzero cancel from Form1_Unload keeps the window open.
void Form1::closeEvent(QCloseEvent* event) {
  if (ended_) {
    event->accept();
    return;
  }
  int cancel = 0;
  Form1_Unload(cancel);
  if (cancel) {
    event->ignore();
  } else {
    event->accept();
  }
}

void Form1::showWarning(const QString& text, const QString& title) {
  services_.boxes.show(this, text, forms::kExclamation + forms::kOkOnly, title);
}

void Form1::showWarningAfterClicks(const QString& text, const QString& title) {
  // The same text already waiting is dropped. For example, two failures with the same message
  // within one double-click interval give one box.
  if (std::find(waitingWarnings_.begin(), waitingWarnings_.end(), text) != waitingWarnings_.end()) return;
  waitingWarnings_.push_back(text);
  // The delay is the platform's double-click interval. Text and title are captured by value,
  // because the caller's strings are gone when the timer fires.
  QTimer::singleShot(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this, [this, text, title] {
    // The entry is found again by text: only this timer removes it, and the check above allows one
    // entry per text.
    waitingWarnings_.erase(std::find(waitingWarnings_.begin(), waitingWarnings_.end(), text));
    // A warning still waiting when the program ends is dropped unshown.
    if (!ended_) showWarning(text, title);
  });
}

// The notice comes with a load, which may be the first click of a double click.
void Form1::showOutputNotice() {
  // takeOutputNotice hands the notice over; an empty string means there is nothing to report.
  const std::string notice = Mp1.takeOutputNotice();
  if (!notice.empty()) showWarningAfterClicks(QString::fromStdString(notice), windowTitle());
}

// ended_ is set first, so any handler, timer tick or delayed warning that fires during the rest of
// the shutdown returns at once. The end callback is optional and runs last.
void Form1::endProgram() {
  ended_ = true;
  Timer1->setEnabled(false);
  Timer2->setEnabled(false);
  about_->end();
  if (services_.endProgram) services_.endProgram();
}

}  // namespace player
