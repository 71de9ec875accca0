#include "Look.h"

#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

namespace forms {

namespace {

// Draws the box of a check box in the application's colours, whatever the
// colours of the check box itself: a green-on-black caption keeps a light box
// with its frame and a dark mark, as on a form of any colour.
class SystemIndicatorStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_IndicatorCheckBox) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    QStyleOptionButton box;
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) box = *button;
    else box.QStyleOption::operator=(*option);
    box.palette = QApplication::palette(widget);
    QProxyStyle::drawPrimitive(element, &box, painter, widget);
  }
};

}  // namespace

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

namespace forms {

void setCheckBoxColours(QCheckBox* box, const QColor& text, const QColor& background) {
  setColours(box, text, background);
  auto* style = new SystemIndicatorStyle;
  style->setParent(box);
  box->setStyle(style);
}

}  // namespace forms
