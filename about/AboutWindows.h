#pragma once

#include <QPointer>

#include "Form3.h"

namespace forms {
class MessageBoxes;
}

namespace about {

// Keeps the one About window of the program.
class AboutWindows {
 public:
  AboutWindows(QWidget* playerWindow, forms::MessageBoxes& boxes);
  ~AboutWindows();
  AboutWindows(const AboutWindows&) = delete;
  AboutWindows& operator=(const AboutWindows&) = delete;

  // The menu item "&About": creates the window, centred, when there is none (at
  // the first use and after the user closed it); otherwise shows the same window
  // where it last was. Modeless and without owner.
  void show();

  // The About window, or nullptr while there is none.
  Form3* window() const;

  // The program ends: the About window goes at once, shown or hidden.
  void end();

 private:
  QWidget* player_;
  forms::MessageBoxes& boxes_;
  QPointer<Form3> window_;
};

}  // namespace about
