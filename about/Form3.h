#pragma once

#include <QPointer>
#include <QWidget>

#include "forms/MessageBoxes.h"

class QLabel;
class QPushButton;

namespace forms {
class CentredPlacement;
}

namespace about {

class ClickLabel;

// The About window: the banner, the product title, the copyright notice and the
// two credits, and "OK". It is a top-level window without an owner, of fixed
// size, with a close box only. The copyright notice and the programmer credit are
// mail links. Closing the window deletes it (once control is back in the event
// loop); "OK" only hides it.
class Form3 : public QWidget {
  Q_OBJECT

 public:
  // `playerWindow` is the window that "OK" goes back to; it is not the owner.
  // The window is created centred on the player window's screen.
  Form3(QWidget* playerWindow, forms::MessageBoxes& boxes);

  // The controls, by their design names (see player/Form1.h), in the order of the design.
  QLabel* Image1 = nullptr;          // the banner
  QLabel* Label1 = nullptr;          // the product title
  ClickLabel* Label2 = nullptr;      // the copyright notice, a mail link
  ClickLabel* Label3 = nullptr;      // the programmer credit, a mail link
  QLabel* Label4 = nullptr;          // the beta-testing credit
  QPushButton* Command1 = nullptr;   // "OK": back to the player window

  // "OK": shows the player window and hides this one, which keeps its place.
  void Command1_Click();
  // The mail links: each opens a new message to its own contact address.
  void Label2_Click();
  void Label3_Click();

 signals:
  // The window was closed and is about to be deleted.
  void closed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void createControls();
  void openMailLink(const QString& address);

  QPointer<QWidget> player_;
  forms::MessageBoxes& boxes_;
  forms::CentredPlacement* placement_ = nullptr;  // centred until shown and framed
};

}  // namespace about
