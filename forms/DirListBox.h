#pragma once

#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "FolderReader.h"

namespace forms {

// The folder list: the open folder's parents from the root down, the open folder
// itself, then its subfolders. A double click (or Enter) on an entry opens that
// folder; a single click selects it and raises Click.
//
// The change handler runs whenever Path changes, by the user or by code, nested
// inside the change. It is a plain call, not a signal, because it may fail: an
// error it throws undoes the change on its way back to the code that set Path.
class DirListBox : public QListWidget {
  Q_OBJECT

 public:
  // Starts at the process's current folder.
  explicit DirListBox(QWidget* parent = nullptr);

  // The open folder, as raw bytes. Setting a folder that cannot be read throws
  // RuntimeError (kPathNotFound if missing, else kPathFileAccessError) and keeps the folder
  // that was open; setting the open folder again raises no Change (it reads the
  // folder afresh). A relative path is taken from the process's current folder;
  // ".." is resolved on the text, so a folder reached through a symlink keeps
  // the path it was reached by. When the change handler throws, the list goes
  // back to the folder it had and the error goes on to the caller.
  const std::string& Path() const { return listing_.path; }
  void setPath(const std::string& path);

  // The list's Change event: runs after each change of Path. It may throw
  // RuntimeError to refuse the change (see setPath).
  void setChangeHandler(std::function<void()> handler);

  // The folder that entry i opens, as raw bytes.
  const std::string& entryPath(int index) const { return listing_.entryPaths.at(static_cast<size_t>(index)); }
  // The row of the open folder itself.
  int openRow() const { return listing_.openRow; }

 signals:
  void Click();
  // A folder the user tried to open (double click or Enter) could not be opened,
  // or the change handler refused it; the list stays at the folder it had. The
  // list shows no message itself: the window reports the failure.
  void OpenFailed(int number, const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct Listing {
    std::string path;
    std::vector<std::string> entryPaths;
    QStringList shown;
    int openRow = 0;
  };

  Listing read(const std::string& path) const;
  void display(const Listing& listing);
  void openEntry(int row);

  Listing listing_;
  NameOrder order_;
  std::function<void()> changeHandler_;
};

}  // namespace forms
