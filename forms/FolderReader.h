#pragma once

// Reading folders for the list boxes: raw names straight from the kernel (Qt's
// QDir drops names that are not valid UTF-8), the name pattern, the order in
// which people expect names, and the folder path arithmetic.

#include <QCollator>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// A readable form of a raw file name: valid UTF-8 as it is, other bytes replaced.
QString displayName(const std::string& rawName);

// What a listing keeps. Symlinks count as what they point to; a dangling or
// looping symlink is neither.
enum class EntryKind { kFile, kFolder };

// A "*.mp3"-style pattern, or several separated by ";". "*" stands for any run of
// characters, "?" for one; letter case is ignored. An empty pattern matches all.
class NamePattern {
 public:
  explicit NamePattern(const QString& pattern);
  bool matches(std::string_view rawName) const;

 private:
  std::vector<std::u32string> globs_;  // case-folded
  bool asciiOnly_ = true;
};

// The names (raw, without the folder) of a folder's entries of one kind that the
// pattern admits, in no particular order. Hidden names (a leading dot) are left
// out. Only names that pass the pattern cost a stat, and only when the folder
// entry does not tell the kind itself; no file is opened.
//
// Throws RuntimeError: kPathNotFound when the folder does not exist (or a part
// of the path is not a folder), kPathFileAccessError for any other failure.
std::vector<std::string> readFolder(const std::string& folder, EntryKind kind, const NamePattern* pattern = nullptr);

// Names in the order people expect: by the locale's collation, with runs of
// digits compared by their value ("2 song" before "10 song"). Under the C locale,
// which has no collation rules of its own, the common (root) rules apply.
class NameOrder {
 public:
  NameOrder();
  // Sorts the raw names in place and returns their display forms in the same order.
  QStringList sort(std::vector<std::string>& names) const;

 private:
  QCollator collator_;
};

// The folder and the name joined by exactly one "/" ("/" + "a" gives "/a").
std::string joinPath(const std::string& folder, const std::string& name);

// An absolute path with no empty, "." or ".." parts and no trailing "/" (except
// the root itself). A relative path is taken from `base`. ".." is resolved on the
// text, as a shell's cd does, so a folder reached through a symlink keeps its path.
std::string normalFolderPath(const std::string& path, const std::string& base);

// The process's current folder.
std::string currentFolder();

}  // namespace forms
