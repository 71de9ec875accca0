#include "Timer.h"

namespace forms {

Timer::Timer(QObject* parent) : QObject(parent) {
  timer_.setTimerType(Qt::CoarseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { fire(); });
}

void Timer::setInterval(int milliseconds) {
  const int interval = milliseconds < 0 ? 0 : milliseconds;
  // The same interval again keeps the count that runs: code that re-arms a
  // one-shot at every tick of another timer must not keep it from ever firing.
  if (interval == interval_) return;
  interval_ = interval;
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
