#pragma once

#include <QObject>
#include <QTimer>

namespace forms {

// A timer whose Interval of 0 means idle. Qt's own timer, started with 0, would
// fire whenever the event queue is empty; this one never starts it so.
//
// In manual mode the timer never ticks by itself: a test calls fire() to run a
// tick, so that it drives the window's timers and the engine's clock together.
class Timer : public QObject {
  Q_OBJECT

 public:
  explicit Timer(QObject* parent = nullptr);

  int Interval() const { return interval_; }
  // Setting another interval restarts the count from now; 0 stops the ticks.
  // Setting the interval the timer has already leaves its count running.
  void setInterval(int milliseconds);

  bool Enabled() const { return enabled_; }
  void setEnabled(bool enabled);

  void setManual(bool manual);

  // Runs one tick now, as the clock would. Returns false, and runs nothing, while
  // the timer is idle (interval 0) or disabled.
  bool fire();

 signals:
  void Tick();

 private:
  void restart();

  QTimer timer_;
  int interval_ = 0;
  bool enabled_ = true;
  bool manual_ = false;
};

}  // namespace forms
