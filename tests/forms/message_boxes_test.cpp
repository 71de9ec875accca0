/*
 * Tests QtMessageBoxes::show, which runs a modal message box and returns the button chosen. Each
 * test queues a zero-delay timer before calling show(). The timer fires inside the box's own event
 * loop, finds the open box as the active modal widget, records what it shows and answers it.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "forms/MessageBoxes.h"

namespace {

// Runs `act` on the message box once it is open, from inside its event loop.
void whenBoxOpens(std::function<void(QMessageBox*)> act) {
  // The timer must be queued before show() blocks; with a zero delay it runs on an early pass of
  // the modal loop.
  QTimer::singleShot(0, [act] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    act(box);
  });
}

struct Answer {
  const char* what;
  std::function<void(QMessageBox*)> act;
  int expected;
};

TEST(QtMessageBoxes, YesNoBoxDefaultsToYesAndEscapeIsNo) {
  // Return takes the default button, Yes; Escape gives No, as the No button does.
  const Answer answers[] = {
      {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, forms::kYes},
      {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, forms::kNo},
      {"No button", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, forms::kNo},
      {"Yes button", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, forms::kYes},
  };
  forms::QtMessageBoxes boxes;
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.what);
    QString title, text;
    QMessageBox::Icon icon{};
    whenBoxOpens([&](QMessageBox* box) {
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      answer.act(box);
    });
    // kQuestion + kYesNo combine the icon and the button set into one style value.
    EXPECT_EQ(boxes.show(nullptr, "Do you realy want to exit?", forms::kQuestion + forms::kYesNo, "Exit"),
              answer.expected)
        << answer.what;
    EXPECT_EQ(title, "Exit");
    EXPECT_EQ(text, "Do you realy want to exit?");
    EXPECT_EQ(icon, QMessageBox::Question);
  }
}

TEST(QtMessageBoxes, WarningHasTheExclamationIconAndOkAlone) {
  forms::QtMessageBoxes boxes;
  QMessageBox::Icon icon{};
  int buttons = 0;
  Qt::TextFormat format{};
  whenBoxOpens([&](QMessageBox* box) {
    icon = box->icon();
    buttons = static_cast<int>(box->buttons().size());
    format = box->textFormat();
    box->button(QMessageBox::Ok)->click();
  });
  // The markup text checks that the box uses plain text, so the tags show literally.
  EXPECT_EQ(boxes.show(nullptr, "<b>x</b>", forms::kExclamation, "error"), forms::kOk);
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(format, Qt::PlainText);
}

}  // namespace
