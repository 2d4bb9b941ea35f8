/*
 * Turns a path into either the file's whole content or a Problem with the system's reason.
 * ReadRegularFile opens the path and hands the descriptor to ReadOpenFile, which owns it from then
 * on and closes it on each way out. DescribeReadProblem words the outcome and needs the same cap
 * as the read.
 */
#include "platform/io/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  RegularFileRead result;
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.problem = errno == ENOENT ? RegularFileRead::Problem::Missing : RegularFileRead::Problem::CannotOpen;
    result.detail = std::strerror(errno);
    return result;
  }
  return ReadOpenFile(fd, maxBytes);
}

RegularFileRead ReadOpenFile(int fd, std::size_t maxBytes) {
  RegularFileRead result;
  struct stat info {};
  // Asked of the open descriptor, not of the path, so the file checked is the one read below even
  // if the path is replaced meanwhile.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result.problem = RegularFileRead::Problem::NotRegular;
    ::close(fd);
    return result;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // The size on disk can change under us, so read up to one byte past the cap whatever it says.
  std::string data;
  // Only saves reallocations: a 10-byte file under a cap of 4 reserves 5. A reported size of 0
  // reserves nothing, and the loop still reads.
  if (info.st_size > 0) data.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result.problem = RegularFileRead::Problem::CannotRead;
      result.detail = std::strerror(errno);
      ::close(fd);
      return result;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    // With a cap of 4, four bytes are accepted and a fifth is refused.
    if (data.size() > maxBytes) {
      result.problem = RegularFileRead::Problem::TooLarge;
      ::close(fd);
      return result;
    }
  }
  ::close(fd);
  // Set only once the end of the file is reached, so a partial read never tests as true; an empty
  // file does, with an empty string.
  result.data = std::move(data);
  return result;
}

std::string DescribeReadProblem(const std::filesystem::path& path, const RegularFileRead& read, std::size_t maxBytes) {
  const std::string name = path.string() + ": ";
  const std::string because = read.detail.empty() ? "" : " (" + read.detail + ")";
  switch (read.problem) {
    case RegularFileRead::Problem::Missing: return name + "no such file";
    case RegularFileRead::Problem::NotRegular: return name + "not a regular file";
    case RegularFileRead::Problem::CannotOpen: return name + "cannot be opened" + because;
    case RegularFileRead::Problem::TooLarge:
      return name + "larger than the " + std::to_string(maxBytes) + " bytes allowed";
    case RegularFileRead::Problem::CannotRead: return name + "cannot be read" + because;
    case RegularFileRead::Problem::None: break;
  }
  return name + "read";
}

}  // namespace Engine
