#include "Form3.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include "ClickLabel.h"
#include "Credits.h"
#include "forms/CentredPlacement.h"
#include "forms/Look.h"
#include "forms/Twips.h"

namespace about {

namespace {

// The client area of the design, in twips.
constexpr int kClientWidth = 4605;
constexpr int kClientHeight = 4185;

// The hand over the mail links: the tip of the index finger is the hot spot.
QCursor handCursor() {
  const QPixmap picture(QStringLiteral(":/hand.cur"));
  if (picture.isNull()) return QCursor(Qt::PointingHandCursor);
  return QCursor(picture, 12, 1);
}

// A label of the window: green on the button-text colour, centred, one line of
// plain text (a notice is never read as markup).
void styleLabel(QLabel* label, const QString& name, const QString& text, const QRect& place) {
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(place);
  forms::setColours(label, forms::kGreen, forms::buttonTextColour());
}

}  // namespace

Form3::Form3(QWidget* playerWindow, forms::MessageBoxes& boxes)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      player_(playerWindow),
      boxes_(boxes) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("About"));
  setWindowIcon(QIcon(QStringLiteral(":/tunewhirl.ico")));
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing the About window never ends the program; only the player window does.
  setAttribute(Qt::WA_QuitOnClose, false);
  setFixedSize(forms::twipsSize(kClientWidth, kClientHeight));

  createControls();
  // Centred on the player window's screen, by the same rule as the player window.
  placement_ = new forms::CentredPlacement(this, [this] { return player_ ? player_->screen() : nullptr; });
  placement_->centre();
}

void Form3::createControls() {
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(forms::twipsRect(240, 120, 4200, 2025));
  // Width and height are each scaled to the box, as the picture's proportions are
  // close to the box's.
  Image1->setScaledContents(true);
  Image1->setPixmap(QPixmap(QStringLiteral(":/banner.bmp")));

  Label1 = new QLabel(this);
  styleLabel(Label1, QStringLiteral("Label1"), credits::kProductTitle, forms::twipsRect(840, 2280, 3015, 255));
  Label1->setFont(forms::boldLabelFont());

  Label2 = new ClickLabel(this);
  styleLabel(Label2, QStringLiteral("Label2"), credits::kCopyrightNotice, forms::twipsRect(600, 2640, 3495, 255));

  Label3 = new ClickLabel(this);
  styleLabel(Label3, QStringLiteral("Label3"), credits::kProgrammerCredit, forms::twipsRect(120, 3000, 4455, 255));

  Label4 = new QLabel(this);
  styleLabel(Label4, QStringLiteral("Label4"), credits::kBetaTestingCredit, forms::twipsRect(120, 3360, 4455, 255));

  const QCursor hand = handCursor();
  Label2->setCursor(hand);
  Label3->setCursor(hand);

  Command1 = new QPushButton(QStringLiteral("OK"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(forms::twipsRect(3480, 3840, 975, 255));
  // Neither Enter nor Escape is bound to the button.
  Command1->setAutoDefault(false);
  Command1->setDefault(false);

  connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
  connect(Label2, &ClickLabel::Click, this, &Form3::Label2_Click);
  connect(Label3, &ClickLabel::Click, this, &Form3::Label3_Click);
}

void Form3::Command1_Click() {
  if (player_) {
    player_->show();
    player_->raise();
    player_->activateWindow();
  }
  hide();
}

void Form3::Label2_Click() { openMailLink(credits::kCopyrightAddress); }

void Form3::Label3_Click() { openMailLink(credits::kProgrammerAddress); }

// The desktop's handler (xdg-open) writes the message; no shell sees the address.
void Form3::openMailLink(const QString& address) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  if (QDesktopServices::openUrl(url)) return;
  boxes_.show(this,
              QStringLiteral("The mail link could not be opened: no program is set up to write to %1.").arg(address),
              forms::kExclamation + forms::kOkOnly, QStringLiteral("Error"));
}

void Form3::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), forms::kBlack);
}

void Form3::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) emit closed();
}

}  // namespace about
