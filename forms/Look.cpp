#include "Look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace forms {

QColor buttonTextColour() { return QApplication::palette().color(QPalette::Active, QPalette::ButtonText); }

void setColours(QWidget* widget, const QColor& text, const QColor& background) {
  QPalette palette = widget->palette();
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, text);
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, background);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QFont boldLabelFont() {
  QFont font(QStringLiteral("Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(8.25);
  font.setBold(true);
  return font;
}

}  // namespace forms
