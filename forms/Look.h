#pragma once

#include <QColor>
#include <QFont>

class QCheckBox;
class QWidget;

namespace forms {

// Pure green, the text colour of the windows' labels and lists.
inline const QColor kGreen{0, 255, 0};
inline const QColor kBlack{0, 0, 0};

// The system colour for button text, which the labels use as their background:
// it follows the user's colour scheme (black in the standard one).
QColor buttonTextColour();

// Sets a widget's text and background colours and makes it paint its background.
void setColours(QWidget* widget, const QColor& text, const QColor& background);

// As setColours for the caption and background of a check box; its box keeps
// the application's colours, so it shows on any background.
void setCheckBoxColours(QCheckBox* box, const QColor& text, const QColor& background);

// The bold 8.25-point sans-serif face of the labels and the drive and folder lists.
QFont boldLabelFont();

}  // namespace forms
