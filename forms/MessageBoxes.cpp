/*
 * Shows a modal Qt message box for a style number: the icon bits choose the icon, the button bits
 * choose Yes/No or a lone OK, and the click is mapped to kYes, kNo or kOk.
 */
#include "MessageBoxes.h"

#include <QMessageBox>

namespace forms {

namespace {

// Masking with kIconPart lets an icon be added to buttons, so kYesNo + kQuestion (36) gives 32,
// Question.
QMessageBox::Icon iconOf(int style) {
  switch (style & kIconPart) {
    case kCritical: return QMessageBox::Critical;
    case kQuestion: return QMessageBox::Question;
    case kExclamation: return QMessageBox::Warning;
    case kInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int QtMessageBoxes::show(QWidget* parent, const QString& prompt, int style, const QString& title) {
  QMessageBox box(iconOf(style), title, prompt, QMessageBox::NoButton, parent);
  box.setTextFormat(Qt::PlainText);
  if ((style & kButtonsPart) == kYesNo) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? kYes : kNo;
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  // Whatever closes this box, the answer returned is kOk.
  box.exec();
  return kOk;
}

}  // namespace forms
