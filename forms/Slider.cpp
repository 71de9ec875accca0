#include "Slider.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSlider>

#include "RuntimeError.h"

namespace forms {

Slider::Slider(QWidget* parent) : QWidget(parent), slider_(new QSlider(Qt::Horizontal, this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(slider_);
  setFocusProxy(slider_);
  slider_->setPageStep(5);
  slider_->setSingleStep(1);
  slider_->installEventFilter(this);

  // Qt announces every user move (keys, track clicks, wheel, drag) with
  // actionTriggered before the value changes; a value set from code comes
  // without it. So a change that follows an action is the user's.
  connect(slider_, &QSlider::actionTriggered, this, [this](int) { userMovePending_ = true; });
  connect(slider_, &QSlider::valueChanged, this, [this](int) {
    if (!userMovePending_) return;
    userMovePending_ = false;
    emit Scroll();
  });
}

int Slider::Min() const { return slider_->minimum(); }
int Slider::Max() const { return slider_->maximum(); }
int Slider::Value() const { return slider_->value(); }

void Slider::setMin(int min) {
  userMovePending_ = false;
  slider_->setMinimum(min);
}

void Slider::setMax(int max) {
  userMovePending_ = false;
  slider_->setMaximum(max);
}

void Slider::setValue(int value) {
  if (value < Min() || value > Max()) {
    throw RuntimeError(kInvalidPropertyValue, "Invalid property value");
  }
  userMovePending_ = false;
  slider_->setValue(value);
}

bool Slider::eventFilter(QObject* watched, QEvent* event) {
  if (watched == slider_ && event->type() == QEvent::MouseButtonRelease && slider_->isEnabled()) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A press in the track or a drag has already moved the Value by the release.
    if (mouse->button() == Qt::LeftButton && slider_->rect().contains(mouse->position().toPoint())) emit Click();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace forms
