#pragma once

#include <QListWidget>
#include <string>
#include <vector>

namespace forms {

// The folder list: the open folder's parents from the root down, the open folder
// itself, then its subfolders. A double click (or Enter) on an entry opens that
// folder; a single click selects it and raises Click.
//
// Change is raised whenever Path changes, by the user or by code, nested inside
// the change.
class DirListBox : public QListWidget {
  Q_OBJECT

 public:
  // Starts at the process's current folder.
  explicit DirListBox(QWidget* parent = nullptr);

  // The open folder, as raw bytes. Setting a folder that cannot be read throws
  // RuntimeError (76 when it does not exist, 75 otherwise) and keeps the folder
  // that was open; setting the open folder again raises no Change.
  const std::string& Path() const { return path_; }
  void setPath(const std::string& path);

 signals:
  void Change();
  void Click();

 private:
  void reload(const std::string& path);

  std::string path_;
  std::vector<std::string> entryPaths_;
};

}  // namespace forms
