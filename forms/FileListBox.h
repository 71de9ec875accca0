#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "FolderReader.h"

namespace forms {

// The list of one folder's files that match a pattern, at most one selected.
//
// Names are bytes on Linux and need not be valid UTF-8: Path(), FileName() and
// the entries keep the raw bytes, so a path built from them opens the file; the
// list shows a readable form of each name (see displayName()).
//
// Events: Click when an entry becomes selected, by a click, by the keyboard or by
// code setting ListIndex (raised at once, nested inside the set); DblClick on a
// double click. Setting Path raises neither. Selecting the entry that is already
// selected raises no Click. They are Qt signals: a handler connected to them
// must not throw, and reports its own failures.
//
// Only code selects no entry (Path set, ListIndex -1): the user cannot clear the
// selection. From no entry, the first move by keyboard selects the first entry
// (End the last one).
class FileListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit FileListBox(QWidget* parent = nullptr);

  // "*.mp3"-style pattern (several separated by ";"); the match ignores letter
  // case. Setting it reads the folder afresh; when that fails it throws as
  // setPath does and keeps the old pattern.
  QString Pattern() const { return pattern_; }
  void setPattern(const QString& pattern);

  // The folder shown, as raw bytes. Setting it reads the folder afresh, selects
  // nothing and raises no event. A folder that cannot be read throws
  // RuntimeError (kPathNotFound if missing, else kPathFileAccessError) and the list keeps the
  // folder and entries it had. The path is kept whole and plain: a relative one
  // is taken from the process's current folder, and "." parts, repeated "/" and
  // a trailing "/" (except the root's) are dropped.
  const std::string& Path() const { return path_; }
  void setPath(const std::string& path);

  // The selected entry's name without its folder; empty when none is selected.
  std::string FileName() const;

  // -1 when no entry is selected. Setting another entry raises Click; setting the
  // selected one again raises nothing; outside -1..ListCount-1 throws kInvalidPropertyValue.
  int ListIndex() const;
  void setListIndex(int index);
  int ListCount() const;

  // The raw name of entry i.
  const std::string& entryName(int index) const { return names_.at(static_cast<size_t>(index)); }

 signals:
  void Click();
  void DblClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void reload(const std::string& path, const QString& pattern);
  void onSelectionChanged();

  QString pattern_ = QStringLiteral("*");
  std::string path_;
  std::vector<std::string> names_;
  NameOrder order_;
  int selectedRow_ = -1;     // the entry whose Click was last raised
  int rowAtPress_ = -2;      // the selected entry when the mouse went down
  bool selectingFromCode_ = false;
};

}  // namespace forms
