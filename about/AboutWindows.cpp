#include "AboutWindows.h"

namespace about {

AboutWindows::AboutWindows(QWidget* playerWindow, forms::MessageBoxes& boxes)
    : player_(playerWindow), boxes_(boxes) {}

AboutWindows::~AboutWindows() { end(); }

void AboutWindows::show() {
  if (!window_) {
    window_ = new Form3(player_, boxes_);
    // A closed window is deleted only later, from the event loop; forget it at
    // once so that the next "&About" makes a new one.
    QObject::connect(window_, &Form3::closed, window_, [this] { window_.clear(); });
  }
  window_->show();
  window_->raise();
  window_->activateWindow();
}

Form3* AboutWindows::window() const { return window_; }

void AboutWindows::end() { delete window_.data(); }

}  // namespace about
