/*
 * Replaces files whole, either at once in the calling thread or through a queue served by one
 * background thread. WriteFileAtomically fills a temporary file, flushes it, renames it over the
 * target and flushes the folder, in that order. FileWriter passes its calls to a single Writer,
 * whose thread runs the same functions, or their Beneath forms when a job has a root, and logs
 * failures. A mutex guards the queue, while an atomic counter records finished changes.
 */
#include "platform/io/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

std::string Reason(int err) { return std::strerror(err); }

// Raised with release order and read with acquire order, so a thread that sees a new count also
// sees what the changing thread did before raising it.
std::atomic<std::uint64_t> completedChanges{0};

}  // namespace

const char* WriteAllAndClose(int fd, const std::string& data, bool durable, int* err) {
  const char* failed = nullptr;
  std::size_t done = 0;
  while (done < data.size() && !failed) {
    // A write may take only part of the data: if 60 of 100 bytes go out, the next call starts at
    // byte 60. An interrupted call is simply repeated.
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n >= 0) done += static_cast<std::size_t>(n);
    else if (errno != EINTR) failed = "cannot write";
  }
  if (!failed && durable && ::fsync(fd) != 0) failed = "cannot flush";
  // Saved before the close, which could overwrite errno.
  if (failed) *err = errno;
  // The descriptor is closed after a failure too, but a close error is reported only if nothing
  // failed earlier. Some file systems report a delayed write error only here.
  if (::close(fd) != 0 && !failed) {
    failed = "cannot close";
    *err = errno;
  }
  return failed;
}

std::optional<fs::path> WriteTemporaryFile(const fs::path& folder, const std::string& prefix, const std::string& data,
                                           std::string* error, bool durable) {
  // Kept as a string of its own because mkostemp replaces the X's in place; afterwards temp holds
  // the real name.
  std::string temp = (folder / (prefix + "-XXXXXX")).string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot create a temporary file in " + folder.string() + ": " + Reason(errno);
    return std::nullopt;
  }
  ::fchmod(fd, 0644);  // mkostemp makes it 0600; the files it becomes were always 0644
  // Takes the error number as a value because the unlink may change errno. The descriptor is
  // already closed when this runs.
  auto fail = [&](const std::string& what, int err) {
    *error = what + " " + temp + ": " + Reason(err);
    ::unlink(temp.c_str());
    return std::nullopt;
  };
  int err = 0;
  if (const char* failed = WriteAllAndClose(fd, data, durable, &err)) return fail(failed, err);
  return fs::path(temp);
}

void FlushFolder(const fs::path& folder) {
  // Failing to open or flush the folder is ignored, and the change is still counted, since the
  // rename has already happened.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // Every writer flushes the folder after its rename: that is when a change is complete.
  completedChanges.fetch_add(1, std::memory_order_release);
}

std::vector<fs::path> RemoveLeftoverTemporaries(const fs::path& folder, const std::string& prefix,
                                                std::chrono::seconds minAge) {
  std::vector<fs::path> strays;
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For the prefix "a.tmp" this accepts "a.tmp" and "a.tmp-x1", but not "a.tmpx".
    if (name != prefix && !name.starts_with(prefix + "-")) continue;
    std::error_code kind;
    // The regular file test follows links, so a link to a regular file needs the second test to be
    // left alone.
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) {
      strays.push_back(it->path());
      continue;
    }
    // When the time cannot be read, the age is unknown and the file stays.
    const auto written = fs::last_write_time(it->path(), kind);
    if (!kind && fs::file_time_type::clock::now() - written >= minAge) ::unlink(it->path().c_str());
  }
  return strays;
}

bool WriteFileAtomically(const fs::path& path, const std::string& data, std::string* error, bool durable) {
  // A bare file name has no parent, and the temporary file still needs a folder to be made in.
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    *error = "cannot make the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  // Made in the target's own folder because a rename cannot cross file systems. Its data is
  // flushed before the rename; otherwise a crash could leave the new name on incomplete content.
  const auto temp = WriteTemporaryFile(folder, path.filename().string() + ".tmp", data, error, durable);
  if (!temp) return false;
  if (::rename(temp->c_str(), path.c_str()) != 0) {
    *error = "cannot rename " + temp->string() + " to " + path.string() + ": " + Reason(errno);
    ::unlink(temp->c_str());
    return false;
  }
  if (durable) FlushFolder(folder);
  else completedChanges.fetch_add(1, std::memory_order_release);
  return true;
}

bool RemoveFile(const fs::path& path, std::string* error) {
  if (::unlink(path.c_str()) == 0) {
    completedChanges.fetch_add(1, std::memory_order_release);
    return true;
  }
  // Already gone counts as success, but not as a change, so the counter stays.
  if (errno == ENOENT) return true;
  *error = "cannot remove " + path.string() + ": " + Reason(errno);
  return false;
}

std::uint64_t CompletedFileChanges() { return completedChanges.load(std::memory_order_acquire); }

namespace {

// The writer's queue and its thread, started on the first write and joined when the program
// ends (after a last flush, so nothing queued is lost on a normal exit).
class Writer {
 public:
  static Writer& Instance() {
    static Writer writer;
    return writer;
  }

  void Queue(const fs::path& root, const fs::path& path, std::optional<std::string> data) {
    // Only the last job is compared, which keeps the order between paths: A, A becomes one job,
    // but A, B, A stays three. A removal can replace a waiting write and the other way round. A
    // job already being written has left the queue and is not touched.
    std::lock_guard lock(mutex_);
    // The newest job waiting, if it is for the same path, only needs the newer content.
    if (!jobs_.empty() && jobs_.back().path == path && jobs_.back().root == root) jobs_.back().data = std::move(data);
    else jobs_.push_back({root, path, std::move(data)});
    // The new thread waits for the mutex in Run until this call releases it.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_all();
  }

  void Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because the last job is taken out before it is written; busy_
    // covers that gap.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
  }

  ~Writer() {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so the thread cannot miss it between testing its condition and going to
      // sleep.
      stop_ = true;
      wake_.notify_all();
    }
    // Not joinable when nothing was ever queued, as the thread was then never started.
    if (thread_.joinable()) thread_.join();
  }

 private:
  struct Job {
    fs::path root;  // empty: `path` is the whole path; else `path` is below it, reached without links
    fs::path path;
    std::optional<std::string> data;  // none: remove the file
  };

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      // Stopping does not cut the queue short: with two jobs left, both are written before the
      // next line returns.
      wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
      if (jobs_.empty()) return;  // stopping, and nothing is left to write
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      busy_ = true;
      // Released during the disk work so that Queue does not wait for a flush; the job was moved
      // out and belongs to this thread alone.
      lock.unlock();
      std::string error;
      bool ok = false;
      if (job.root.empty()) {
        ok = job.data ? WriteFileAtomically(job.path, *job.data, &error) : RemoveFile(job.path, &error);
      } else {
        ok = job.data ? WriteFileBeneath(job.root, job.path, *job.data, &error) : RemoveFileBeneath(job.root, job.path, &error);
      }
      if (!ok) Log::Error(error);
      lock.lock();
      busy_ = false;
      // With jobs still waiting, Flush would only go back to sleep, so it is woken when the queue
      // is empty.
      if (jobs_.empty()) idle_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace

// The empty root marks path as complete in itself.
void FileWriter::Write(const fs::path& path, std::string data) { Writer::Instance().Queue({}, path, std::move(data)); }
void FileWriter::Remove(const fs::path& path) { Writer::Instance().Queue({}, path, std::nullopt); }
void FileWriter::WriteBeneath(const fs::path& root, const fs::path& relative, std::string data) {
  Writer::Instance().Queue(root, relative, std::move(data));
}
void FileWriter::RemoveBeneath(const fs::path& root, const fs::path& relative) {
  Writer::Instance().Queue(root, relative, std::nullopt);
}
void FileWriter::Flush() { Writer::Instance().Flush(); }

}  // namespace Engine
