/*
 * Reaches files below a root folder by opening each folder on the way through the descriptor of
 * the one before, so no later step depends on a full path being resolved again. OpenFolderBeneath
 * does that walk; OpenParent splits off the file name and hands the rest to it. The read, write,
 * remove and move functions then act on the bare name relative to the open parent folder. Only
 * writing creates missing folders.
 */
#include "platform/io/DataFolder.h"
#include "platform/io/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <random>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace fs = std::filesystem;

namespace {

std::string Reason(int err) { return std::strerror(err); }

// Closes a descriptor when it goes.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    // -1 stands for a failed open, so an Fd may wrap a result before it is checked.
    if (fd >= 0) ::close(fd);
  }
  // A copy would close the same descriptor number twice.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

// The folder of a file below root, open, and the file's name in it.
int OpenParent(const fs::path& root, const fs::path& relative, bool create, std::string* name, std::string* error) {
  *name = relative.filename().string();
  // A path such as "stage/" has an empty file name, and "." or ".." would name a folder.
  if (name->empty() || *name == "." || *name == "..") {
    *error = (root / relative).string() + ": not a file name";
    return -1;
  }
  // For a bare "a.json" the parent path is empty, so this opens the root itself.
  return OpenFolderBeneath(root, relative.parent_path(), create, error);
}

std::string RandomSuffix() {
  // One generator per thread, so no lock is needed.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string text(6, 'a');
  // The - 1 leaves out the terminating null of LETTERS.
  for (char& c : text) c = LETTERS[random() % (sizeof LETTERS - 1)];
  return text;
}

}  // namespace

int OpenFolderBeneath(const fs::path& root, const fs::path& relative, bool create, std::string* error) {
  if (create) {
    std::error_code ec;
    // ec is not read because the open below reports a root that could not be made.
    fs::create_directories(root, ec);
  }
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open the folder " + root.string() + ": " + Reason(errno);
    return -1;
  }
  fs::path reached = root;
  for (const fs::path& part : relative) {
    const std::string name = part.string();
    // "a/./b/" splits into "a", ".", "b" and an empty part; only "a" and "b" are opened.
    if (name.empty() || name == ".") continue;
    reached /= part;
    // "/" appears as a part when the path is absolute.
    if (name == ".." || name == "/") {
      ::close(fd);
      *error = reached.string() + ": leaves the data folder";
      return -1;
    }
    // O_NOFOLLOW guards only the last part of a path, so parts are opened one at a time; a single
    // open of "a/b/c" would still follow a link at "a" or "b".
    int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && create) {
      // EEXIST means something else made the entry in the meantime; the second open uses the same
      // flags, so a link there is still refused.
      if (::mkdirat(fd, name.c_str(), 0755) != 0 && errno != EEXIST) {
        *error = "cannot make the folder " + reached.string() + ": " + Reason(errno);
        ::close(fd);
        return -1;
      }
      next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) {
      // Saved first, because building the message or closing may change errno.
      const int err = errno;
      *error = reached.string() + (err == ELOOP || err == ENOTDIR ? ": not a folder (a link or a file), not followed"
                                                                  : ": cannot be opened: " + Reason(err));
      ::close(fd);
      return -1;
    }
    ::close(fd);
    // The parent is already closed, so the walk holds one descriptor at a time.
    fd = next;
  }
  return fd;
}

bool WriteFileBeneath(const fs::path& root, const fs::path& relative, const std::string& data, std::string* error,
                      bool durable) {
  std::string name;
  Fd dir(OpenParent(root, relative, true, &name, error));
  if (dir.fd < 0) return false;
  const fs::path shown = root / relative;
  std::string temp;
  int fd = -1;
  // O_EXCL makes a taken name fail with EEXIST, which is worth another suffix; any other error
  // ends the loop at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = name + ".tmp-" + RandomSuffix();
    fd = ::openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    *error = "cannot create a temporary file beside " + shown.string() + ": " + Reason(errno);
    return false;
  }
  auto fail = [&](const std::string& what, int err) {
    *error = what + " " + (shown.parent_path() / temp).string() + ": " + Reason(err);
    ::unlinkat(dir.fd, temp.c_str(), 0);
    return false;
  };
  int err = 0;
  // The target's old content stays untouched until the rename, so a failure here loses only the
  // temporary.
  if (const char* failed = WriteAllAndClose(fd, data, durable, &err)) return fail(failed, err);
  if (::renameat(dir.fd, temp.c_str(), dir.fd, name.c_str()) != 0) {
    const int err = errno;
    // The returned false is ignored so that the target's name can be added to the message.
    fail("cannot rename", err);
    *error += " to " + shown.string();
    return false;
  }
  // Syncing the folder makes the rename itself last through a power loss, not just the file's
  // bytes.
  if (durable) ::fsync(dir.fd);
  return true;
}

bool RemoveFileBeneath(const fs::path& root, const fs::path& relative, std::string* error) {
  std::string name, why;
  Fd dir(OpenParent(root, relative, false, &name, &why));
  if (dir.fd < 0) {
    // No folder, no file; a link on the way is not ours to follow.
    std::error_code ec;
    // symlink_status looks at the last folder itself, so a dangling link there counts as present
    // and is reported as an error.
    if (!fs::exists(fs::symlink_status(root / relative.parent_path(), ec))) return true;
    *error = "cannot remove " + (root / relative).string() + ": " + why;
    return false;
  }
  // unlinkat removes a link rather than its target, and with flags 0 it refuses a folder.
  if (::unlinkat(dir.fd, name.c_str(), 0) == 0 || errno == ENOENT) return true;
  *error = "cannot remove " + (root / relative).string() + ": " + Reason(errno);
  return false;
}

RegularFileRead ReadFileBeneath(const fs::path& root, const fs::path& relative, std::size_t maxBytes) {
  RegularFileRead result;
  std::string name, why;
  Fd dir(OpenParent(root, relative, false, &name, &why));
  if (dir.fd < 0) {
    std::error_code ec;
    const bool missing = !fs::exists(fs::symlink_status(root / relative.parent_path(), ec));
    result.problem = missing ? RegularFileRead::Problem::Missing : RegularFileRead::Problem::CannotOpen;
    result.detail = missing ? "" : why;
    return result;
  }
  // O_NONBLOCK keeps the open of a named pipe without a writer from hanging; O_NOFOLLOW turns a
  // link into ELOOP, reported below as NotRegular.
  const int fd = ::openat(dir.fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) {
    const int err = errno;
    result.problem = err == ENOENT ? RegularFileRead::Problem::Missing
                                   : (err == ELOOP ? RegularFileRead::Problem::NotRegular : RegularFileRead::Problem::CannotOpen);
    if (err != ELOOP) result.detail = Reason(err);
    return result;
  }
  return ReadOpenFile(fd, maxBytes);
}

std::optional<fs::path> KeepAsideBeneath(const fs::path& root, const fs::path& relative, const std::string& suffix,
                                         std::string* error) {
  std::string name;
  Fd dir(OpenParent(root, relative, false, &name, error));
  if (dir.fd < 0) return std::nullopt;
  for (int n = 1; n < 1000; ++n) {
    const std::string target = name + suffix + (n == 1 ? "" : "-" + std::to_string(n));
    // RENAME_NOREPLACE tests and renames in one step, so a name taken meanwhile gives EEXIST and
    // the next number is tried: "a.json.bad", then "a.json.bad-2", up to -999. The returned path
    // is relative to root.
    if (::renameat2(dir.fd, name.c_str(), dir.fd, target.c_str(), RENAME_NOREPLACE) == 0)
      return relative.parent_path() / target;
    if (errno != EEXIST) break;
  }
  *error = "cannot move " + (root / relative).string() + " aside: " + Reason(errno);
  return std::nullopt;
}

void RemoveLeftoverTemporariesBeneath(const fs::path& root, const fs::path& relativeFolder, const std::string& prefix,
                                      std::chrono::seconds minAge) {
  std::string error;
  const int fd = OpenFolderBeneath(root, relativeFolder, false, &error);
  if (fd < 0) return;
  // On success the listing owns fd, and closedir closes it; fd stays usable for the calls in the
  // loop.
  DIR* listing = ::fdopendir(fd);
  if (!listing) {
    ::close(fd);
    return;
  }
  const auto now = std::chrono::system_clock::now();
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    // Prefix "a.json.tmp" matches "a.json.tmp-Ab3x9Z", the form WriteFileBeneath makes, but not
    // "a.json.tmpl".
    if (name != prefix && !name.starts_with(prefix + "-")) continue;
    struct stat info {};
    if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    const auto written = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    // The age limit spares a temporary that a writer may still be filling; a modification time in
    // the future gives a negative age.
    if (now - written >= minAge) ::unlinkat(fd, name.c_str(), 0);
  }
  ::closedir(listing);
}

}  // namespace Engine
