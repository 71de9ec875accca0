#pragma once

#include <QString>

class QWidget;

namespace forms {

// Message box styles: an icon plus a set of buttons, added together.
enum MsgBoxStyle : int {
  kOkOnly = 0,
  kYesNo = 4,
  kCritical = 16,
  kQuestion = 32,
  kExclamation = 48,
  kInformation = 64,
};

// The parts of a style that choose the buttons and the icon.
inline constexpr int kButtonsPart = 0x0F;
inline constexpr int kIconPart = 0x70;

// What the user answered.
enum MsgBoxResult : int { kOk = 1, kYes = 6, kNo = 7 };

// Shows modal message boxes. Windows take one of these in their constructor, so a
// test can answer the boxes without a person.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the box and waits for the answer. With Yes and No, Yes is the default
  // button (Enter) and Escape answers No.
  virtual int show(QWidget* parent, const QString& prompt, int style, const QString& title) = 0;
};

// The real boxes, drawn by Qt.
class QtMessageBoxes final : public MessageBoxes {
 public:
  int show(QWidget* parent, const QString& prompt, int style, const QString& title) override;
};

}  // namespace forms
