#include "Timer.h"

namespace forms {

Timer::Timer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::CoarseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

void Timer::setInterval(int milliseconds) {
  interval_ = milliseconds < 0 ? 0 : milliseconds;
  restart();
}

void Timer::setEnabled(bool enabled) {
  enabled_ = enabled;
  restart();
}

void Timer::setManual(bool manual) {
  manual_ = manual;
  restart();
}

bool Timer::fire() {
  if (!enabled_ || interval_ == 0) return false;
  emit Tick();
  return true;
}

void Timer::restart() {
  timer_.stop();
  if (enabled_ && interval_ > 0 && !manual_) timer_.start(interval_);
}

}  // namespace forms
