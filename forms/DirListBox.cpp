#include "DirListBox.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

#include "RuntimeError.h"

namespace forms {

namespace {

constexpr int kLevelRole = Qt::UserRole + 1;  // how deep the entry's folder lies below "/"
constexpr int kIndentStep = 8;                // pixels per level

// Paints each entry moved right by its level, so the parents read as a path
// from the root down and the subfolders sit one step under the open folder.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem moved(option);
    moved.rect.setLeft(option.rect.left() + indent(index));
    QStyledItemDelegate::paint(painter, moved, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += indent(index);
    return size;
  }

 private:
  static int indent(const QModelIndex& index) { return index.data(kLevelRole).toInt() * kIndentStep; }
};

}  // namespace

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new IndentDelegate(this));

  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { emit Click(); });
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { openEntry(row(item)); });

  const std::string start = currentFolder();
  try {
    display(listing_ = read(start));
  } catch (const RuntimeError&) {
    display(listing_ = read("/"));  // the current folder may be gone or closed to us
  }
}

void DirListBox::setPath(const std::string& path) {
  Listing next = read(normalFolderPath(path, currentFolder()));
  if (next.path == listing_.path) {
    listing_ = std::move(next);
    display(listing_);
    return;
  }
  Listing previous = std::exchange(listing_, std::move(next));
  display(listing_);
  if (!changeHandler_) return;
  try {
    changeHandler_();
  } catch (...) {
    listing_ = std::move(previous);
    display(listing_);
    throw;
  }
}

// Reads the subfolders first: when that fails nothing has changed yet.
DirListBox::Listing DirListBox::read(const std::string& path) const {
  std::vector<std::string> subfolders = readFolder(path, EntryKind::kFolder);
  const QStringList subfolderNames = order_.sort(subfolders);

  Listing listing;
  listing.path = path;
  listing.entryPaths.push_back("/");
  listing.shown.append(QStringLiteral("/"));
  for (size_t start = 1; start < path.size();) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    listing.entryPaths.push_back(path.substr(0, end));
    listing.shown.append(displayName(path.substr(start, end - start)));
    start = end + 1;
  }
  listing.openRow = static_cast<int>(listing.entryPaths.size()) - 1;
  for (const std::string& name : subfolders) listing.entryPaths.push_back(joinPath(path, name));
  listing.shown.append(subfolderNames);
  return listing;
}

void DirListBox::display(const Listing& listing) {
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon, nullptr, this);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon, nullptr, this);
  setUpdatesEnabled(false);
  clear();
  for (int row = 0; row < listing.shown.size(); ++row) {
    auto* entry = new QListWidgetItem(row <= listing.openRow ? open : closed, listing.shown[row]);
    entry->setData(kLevelRole, std::min(row, listing.openRow + 1));
    addItem(entry);
  }
  setCurrentRow(listing.openRow);
  setUpdatesEnabled(true);
  scrollToItem(item(listing.openRow));
}

void DirListBox::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
    openEntry(currentRow());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void DirListBox::setChangeHandler(std::function<void()> handler) { changeHandler_ = std::move(handler); }

// The user's open: an error cannot go up through Qt's event handling, so it is
// reported here and the list shows the folder it still has open.
void DirListBox::openEntry(int row) {
  if (row < 0) return;
  const std::string target = listing_.entryPaths[static_cast<size_t>(row)];
  try {
    setPath(target);
  } catch (const RuntimeError& error) {
    setCurrentRow(listing_.openRow);
    emit OpenFailed(error.number(), QString::fromStdString(error.what()));
  }
}

}  // namespace forms
