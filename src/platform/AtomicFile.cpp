/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target.
 * The order is write, mode, flush, close, rename, then folder flush, so the target's name moves
 * only to a file whose content is complete. A failing step returns false through fail, and once
 * the temporary file exists the failing paths unlink it too.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace Engine {

namespace fs = std::filesystem;

namespace {
std::string ErrnoText(int e) { return std::generic_category().message(e); }
}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view data, std::string* error, bool durable) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return fail("cannot make the folder " + folder.string() + ": " + ec.message());

  // A name of its own (mkstemp), so two writers of the same file never share a temporary.
  std::string pattern = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
  // mkostemp writes the chosen name over the X's, so it needs a writable buffer ending in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file in " + folder.string() + ": " + ErrnoText(errno));
  const std::string temp(name.data());
  auto abandon = [&](const std::string& message) {
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(message);
  };
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop carries on from done; empty data skips it
  // and leaves an empty file.
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + path.string() + ": " + ErrnoText(errno));
    }
    done += static_cast<std::size_t>(n);
  }
  // mkostemp makes the file accessible to its owner alone; fchmod sets 0644 whatever the umask is.
  if (::fchmod(fd, 0644) != 0) return abandon("cannot set the mode of " + temp + ": " + ErrnoText(errno));
  if (durable && ::fsync(fd) != 0) return abandon("cannot flush " + path.string() + ": " + ErrnoText(errno));
  // close can report a late write error. It must not be called twice on fd, hence fail here and
  // not abandon.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return fail("cannot close " + path.string() + ": " + ErrnoText(errno));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    // unlink may change errno, so it is saved first.
    const int e = errno;
    ::unlink(temp.c_str());
    return fail("cannot put " + path.string() + " in place: " + ErrnoText(e));
  }
  if (durable) {
    // Some file systems refuse fsync on a folder; the rename is done either way.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  return true;
}

}  // namespace Engine
