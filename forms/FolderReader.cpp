/*
 * Lists one folder's files or subfolders by raw name, and gives the list boxes their sorting and
 * path-text helpers. readFolder walks the folder with opendir and readdir, skips names that start
 * with a dot and filters them by NamePattern. It classifies the remaining entries, using fstatat
 * for symlinks and entries without a type, and turns errors into RuntimeError. NameOrder sorts the
 * raw names by locale collation and returns their shown forms in the same order.
 */
#include "FolderReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <numeric>
#include <system_error>

#include "RuntimeError.h"

namespace forms {

// The result is for showing only: it cannot give back invalid bytes, so callers keep the raw name
// beside it.
QString displayName(const std::string& rawName) {
  // Qt's decoder turns every byte that is not part of valid UTF-8 into U+FFFD.
  return QString::fromUtf8(rawName.data(), static_cast<qsizetype>(rawName.size()));
}

// ---- NamePattern ----

namespace {

constexpr char32_t kAnyRun = U'*';
constexpr char32_t kAnyOne = U'?';

char32_t foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

std::u32string foldedCodePoints(const QString& text) {
  std::u32string out;
  // Patterns and non-ASCII names go through the same case folding, so their code points compare
  // directly.
  for (const char32_t c : text.toCaseFolded().toUcs4()) out.push_back(c);
  return out;
}

// The classic wildcard match: on a mismatch, go back to the last "*" and let it
// take one more character. Linear for patterns with one "*", as "*.mp3" has.
template <typename Subject, typename Fold>
bool globMatches(const std::u32string& glob, const Subject& subject, Fold fold) {
  size_t g = 0, s = 0;
  size_t starG = std::u32string::npos, starS = 0;
  // Example: for "*.mp3" on "x.mp3", the star records s=0, then "." fails against "x", so the star
  // takes "x" and the rest matches from s=1.
  while (s < subject.size()) {
    if (g < glob.size() && glob[g] == kAnyRun) {
      starG = g++;
      starS = s;
    } else if (g < glob.size() && (glob[g] == kAnyOne || glob[g] == fold(subject[s]))) {
      ++g;
      ++s;
    } else if (starG != std::u32string::npos) {
      g = starG + 1;
      s = ++starS;
    } else {
      return false;
    }
  }
  while (g < glob.size() && glob[g] == kAnyRun) ++g;
  return g == glob.size();
}

}  // namespace

NamePattern::NamePattern(const QString& pattern) {
  // Parts are trimmed and empty ones dropped: "*.mp3; *.WAV" gives "*.mp3" and "*.wav", and a
  // pattern with no parts matches everything.
  for (const QString& part : pattern.split(u';', Qt::SkipEmptyParts)) {
    const QString glob = part.trimmed();
    if (!glob.isEmpty()) globs_.push_back(foldedCodePoints(glob));
  }
  if (globs_.empty()) globs_.push_back(U"*");
}

bool NamePattern::matches(std::string_view rawName) const {
  // ASCII bytes equal their code points, so pure ASCII names are matched byte by byte without
  // building a QString.
  const bool ascii = std::all_of(rawName.begin(), rawName.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    const auto fold = [](char c) { return foldAscii(static_cast<unsigned char>(c)); };
    return std::any_of(globs_.begin(), globs_.end(), [&](const std::u32string& g) { return globMatches(g, rawName, fold); });
  }
  // Other names are matched by their characters, so that "?" takes a whole
  // character and letter case folds beyond ASCII.
  const std::u32string name = foldedCodePoints(displayName(std::string(rawName)));
  const auto same = [](char32_t c) { return c; };
  return std::any_of(globs_.begin(), globs_.end(), [&](const std::u32string& g) { return globMatches(g, name, same); });
}

// ---- readFolder ----

namespace {

[[noreturn]] void throwFolderError(const std::string& folder, int error) {
  // The message shows the readable name and the system's reason; ENOENT and ENOTDIR mean the path
  // is missing, and any other error is an access error.
  const std::string reason = std::generic_category().message(error);
  const std::string shown = displayName(folder).toStdString();
  if (error == ENOENT || error == ENOTDIR) {
    throw RuntimeError(kPathNotFound, "Path not found: \"" + shown + "\" (" + reason + ")");
  }
  throw RuntimeError(kPathFileAccessError, "Path/File access error: \"" + shown + "\" (" + reason + ")");
}

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

enum class Kind { kFile, kFolder, kOther };

Kind kindOf(int folderFd, const char* name, unsigned char type) {
  if (type == DT_REG) return Kind::kFile;
  if (type == DT_DIR) return Kind::kFolder;
  if (type != DT_LNK && type != DT_UNKNOWN) return Kind::kOther;  // FIFOs, devices, sockets
  // A symlink counts as its target; fstatat follows it and fails on a dangling
  // or looping one. Some file systems give no type at all: ask them too.
  struct stat info {};
  // A failed stat makes the entry match neither kind, so it is skipped.
  if (fstatat(folderFd, name, &info, 0) != 0) return Kind::kOther;
  if (S_ISREG(info.st_mode)) return Kind::kFile;
  if (S_ISDIR(info.st_mode)) return Kind::kFolder;
  return Kind::kOther;
}

}  // namespace

std::vector<std::string> readFolder(const std::string& folder, EntryKind kind, const NamePattern* pattern) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
  if (!dir) throwFolderError(folder, errno);
  const int fd = dirfd(dir.get());
  const Kind wanted = kind == EntryKind::kFile ? Kind::kFile : Kind::kFolder;

  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on an error; only a changed errno tells them apart.
    errno = 0;
    const dirent* entry = readdir(dir.get());
    if (!entry) {
      if (errno != 0) throwFolderError(folder, errno);
      break;
    }
    const std::string_view name(entry->d_name);
    if (name.front() == '.') continue;  // hidden, and "." and ".."
    // The pattern test comes first, so fstatat runs only for names that match.
    if (pattern && !pattern->matches(name)) continue;
    if (kindOf(fd, entry->d_name, entry->d_type) != wanted) continue;
    names.emplace_back(name);
  }
  return names;
}

// ---- NameOrder ----

NameOrder::NameOrder() {
  QLocale locale;
  // Under the C locale, names collate as English (US); numeric mode orders "track2" before
  // "track10".
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
  collator_ = QCollator(locale);
  collator_.setNumericMode(true);
}

// Reorders names in place and returns their shown forms in the same order, so index i in both
// refers to one entry.
QStringList NameOrder::sort(std::vector<std::string>& names) const {
  const size_t count = names.size();
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(count));
  std::vector<QCollatorSortKey> keys;
  keys.reserve(count);
  for (const std::string& name : names) {
    shown.append(displayName(name));
    keys.push_back(collator_.sortKey(shown.back()));
  }

  // Sort keys compare as plain bytes, far cheaper than collating each pair. Names
  // the collation calls equal keep a fixed order by their bytes.
  std::vector<size_t> order(count);
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const int c = keys[a].compare(keys[b]);
    // Ties fall back to raw bytes, so every sort gives the same order.
    return c != 0 ? c < 0 : names[a] < names[b];
  });

  std::vector<std::string> sortedNames;
  sortedNames.reserve(count);
  QStringList sortedShown;
  sortedShown.reserve(static_cast<qsizetype>(count));
  for (const size_t i : order) {
    sortedNames.push_back(std::move(names[i]));
    sortedShown.append(shown[static_cast<qsizetype>(i)]);
  }
  names = std::move(sortedNames);
  return sortedShown;
}

// ---- paths ----

std::string joinPath(const std::string& folder, const std::string& name) {
  // An empty folder returns the name alone, and "/" with "a" gives "/a" without a doubled
  // separator.
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + '/' + name;
}

std::string normalFolderPath(const std::string& path, const std::string& base) {
  const std::string full = (!path.empty() && path.front() == '/') ? path : joinPath(base, path);
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The <= also visits the text after the last "/"; an empty part there is ignored.
  while (start <= full.size()) {
    size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    const std::string_view part(full.data() + start, end - start);
    // Example: "../b/./c//" on the base "/x/y" gives the parts x and y, drops y, then adds b and
    // c, so "/x/b/c"; a ".." at the root stays at "/".
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  if (parts.empty()) return "/";
  std::string out;
  for (const std::string_view part : parts) {
    out += '/';
    out += part;
  }
  return out;
}

std::string currentFolder() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::char_traits<char>::length(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE) return "/";  // the current folder was removed
    // ERANGE means the buffer was too small, so it doubles and the call is tried again.
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace forms
