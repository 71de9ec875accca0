/*
 * Centres a window, frame included, on the available area of the screen the callback gives, or
 * else the primary screen, re-centring from the window's event filter at its first Show and at the
 * first later Move or Resize that reveals the frame, after which the filter does nothing.
 */
#include "CentredPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <utility>

namespace forms {

QPoint centredCorner(QSize outer, QRect area) {
  // Example: an 800x600 frame on the area (0,0,1920,1040) gets the corner (560,220).
  return {area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2};
}

CentredPlacement::CentredPlacement(QWidget* window, std::function<QScreen*()> screen)
    : QObject(window), window_(window), screen_(std::move(screen)) {
  window_->installEventFilter(this);
}

void CentredPlacement::centre() {
  QScreen* screen = screen_ ? screen_() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // move() places the frame's corner; the frame's size counts where it is known.
  const QPoint frameCorner = centredCorner(window_->frameGeometry().size(), screen->availableGeometry());
  window_->move(frameCorner);
}

// Frame and client sizes stay equal until decorations are added.
bool CentredPlacement::frameKnown() const { return window_->frameGeometry().size() != window_->size(); }

bool CentredPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || framed_) return false;
  if (event->type() == QEvent::Show && !shown_) {
    shown_ = true;
    framed_ = frameKnown();
    centre();
  } else if (shown_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize) && frameKnown()) {
    framed_ = true;
    centre();
  }
  return false;
}

}  // namespace forms
