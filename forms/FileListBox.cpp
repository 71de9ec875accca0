#include "FileListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>

#include "RuntimeError.h"

namespace forms {

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);  // lets the view lay out thousands of names at once
  setEditTriggers(QAbstractItemView::NoEditTriggers);

  // Clicks and keys reach us as selection changes. Only the double click is
  // taken from Qt's item signals: itemActivated would also fire on Return, and
  // on a single click under styles that activate that way.
  connect(this, &QListWidget::itemSelectionChanged, this, &FileListBox::onSelectionChanged);
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { emit DblClick(); });
  // A click on the entry that is already selected changes no selection, yet it
  // is a click on that entry all the same: it loads the file again.
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int clicked = row(item);
    const bool reclicked = clicked == rowAtPress_ && clicked == ListIndex();
    rowAtPress_ = -2;
    if (reclicked) emit Click();
  });
}

void FileListBox::mousePressEvent(QMouseEvent* event) {
  rowAtPress_ = ListIndex();
  QListWidget::mousePressEvent(event);
}

// With nothing selected Qt still keeps a current row (0 once the list has the
// focus), so its first move would go from there. A list box starts from "no
// entry": the first move selects the first entry, End the last.
void FileListBox::keyPressEvent(QKeyEvent* event) {
  static constexpr int kMoves[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
  const bool move = std::find(std::begin(kMoves), std::end(kMoves), event->key()) != std::end(kMoves);
  if (move && ListIndex() < 0 && count() > 0) {
    setCurrentRow(event->key() == Qt::Key_End ? count() - 1 : 0, QItemSelectionModel::ClearAndSelect);
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void FileListBox::setPattern(const QString& pattern) {
  if (!path_.empty()) reload(path_, pattern);
  pattern_ = pattern;
}

void FileListBox::setPath(const std::string& path) { reload(normalFolderPath(path, currentFolder()), pattern_); }

// Reads everything before touching the list, so a folder that cannot be read
// leaves the folder, the entries and the selection as they were.
void FileListBox::reload(const std::string& path, const QString& pattern) {
  const NamePattern matcher(pattern);
  std::vector<std::string> names = readFolder(path, EntryKind::kFile, &matcher);
  const QStringList shown = order_.sort(names);

  selectingFromCode_ = true;
  setUpdatesEnabled(false);
  clear();
  addItems(shown);  // item views show their text as it is, never as markup
  setUpdatesEnabled(true);
  selectingFromCode_ = false;

  names_ = std::move(names);
  path_ = path;
  selectedRow_ = -1;
}

std::string FileListBox::FileName() const {
  const int row = ListIndex();
  return row < 0 ? std::string() : names_[static_cast<size_t>(row)];
}

int FileListBox::ListIndex() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  return selected.isEmpty() ? -1 : selected.first().row();
}

int FileListBox::ListCount() const { return count(); }

void FileListBox::setListIndex(int index) {
  if (index < -1 || index >= ListCount()) {
    throw RuntimeError(kInvalidPropertyValue, "Invalid property value");
  }
  if (index == ListIndex()) return;

  // Select quietly, then raise Click from here rather than from inside Qt's
  // selection signal: a handler's RuntimeError then reaches our caller through
  // our own frames only.
  selectingFromCode_ = true;
  if (index < 0) {
    clearSelection();
    setCurrentRow(-1);
  } else {
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  }
  selectingFromCode_ = false;
  selectedRow_ = index;
  if (index >= 0) emit Click();
}

void FileListBox::onSelectionChanged() {
  if (selectingFromCode_) return;
  const int row = ListIndex();
  if (row < 0 && selectedRow_ >= 0) {
    // The user cannot clear the selection (Ctrl+click, Ctrl+Space): only code
    // selects no entry.
    selectingFromCode_ = true;
    setCurrentRow(selectedRow_, QItemSelectionModel::ClearAndSelect);
    selectingFromCode_ = false;
    return;
  }
  if (row == selectedRow_) return;
  selectedRow_ = row;
  if (row >= 0) emit Click();
}

}  // namespace forms
