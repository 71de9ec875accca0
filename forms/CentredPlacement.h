#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QScreen;
class QWidget;

namespace forms {

// Keeps a top-level window centred, frame included, on the available area of a
// screen (the screen less the desktop's panels) until it has been shown and framed.
//
// The window manager's frame is known only once it has framed the window, which
// may come after the window is shown. So the window is centred when asked, again
// at its first showing, and once more when its frame first appears. Later showings
// and the user's moves keep the place the window has.
class CentredPlacement : public QObject {
 public:
  // `screen` names the screen to centre on each time; null means the primary one.
  CentredPlacement(QWidget* window, std::function<QScreen*()> screen);

  // Centres the window now.
  void centre();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool frameKnown() const;

  QWidget* window_;
  std::function<QScreen*()> screen_;
  bool shown_ = false;
  bool framed_ = false;
};

// The top-left corner that centres a window of the outer size on the area.
QPoint centredCorner(QSize outer, QRect area);

}  // namespace forms
