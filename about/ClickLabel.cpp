/*
 * Turns a left press then release on the label into one Click; the release emits only after a
 * press and inside the label, and other buttons go to QLabel.
 */
#include "ClickLabel.h"

#include <QMouseEvent>

namespace about {

ClickLabel::ClickLabel(QWidget* parent) : QLabel(parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    pressed_ = true;
    event->accept();
    return;
  }
  QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mouseReleaseEvent(event);
    return;
  }
  event->accept();
  const bool wasPressed = pressed_;
  pressed_ = false;
  // Releasing outside the label cancels the click, as with a button.
  if (wasPressed && rect().contains(event->position().toPoint())) emit Click();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // Cleared so that the release ending a double click emits nothing.
  pressed_ = false;
  event->accept();
}

}  // namespace about
