#pragma once

#include <QWidget>

class QSlider;

namespace forms {

// A horizontal slider with the semantics the handlers rely on:
// - setValue() outside Min..Max fails with kInvalidPropertyValue and keeps the old Value
//   (Qt's own slider would clamp silently);
// - Scroll is raised for each move by the user (drag, click in the track, page
//   and arrow keys, wheel) and Click for a mouse click on it; neither is raised
//   for a Value set from code.
class Slider : public QWidget {
  Q_OBJECT

 public:
  explicit Slider(QWidget* parent = nullptr);

  int Min() const;
  void setMin(int min);
  int Max() const;
  void setMax(int max);
  int Value() const;
  void setValue(int value);  // throws RuntimeError(kInvalidPropertyValue) outside Min..Max

  QSlider* control() const { return slider_; }

 signals:
  void Scroll();
  void Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSlider* slider_;
  bool userMovePending_ = false;
};

}  // namespace forms
