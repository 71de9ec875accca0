#pragma once

#include <QLabel>

namespace about {

// A label that raises Click when the left button is pressed and released on it.
// The second press of a double click raises nothing, so a double click gives one
// Click (from its first press), not two.
class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickLabel(QWidget* parent = nullptr);

 signals:
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // QWidget's default treats a double click as another press; this one swallows it.
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace about
