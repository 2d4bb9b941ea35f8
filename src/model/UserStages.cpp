/*
 * Keeps the player's stages as files in one folder below the data folder, and lists, reads, writes
 * and removes them. Each operation that takes a name passes it through CheckUserStageName and goes
 * on only if the name comes back unchanged. The folder comes from UserStageFolder, and the file
 * calls get the data folder and a path relative to it. No state is held between calls: the folder
 * is asked for anew each time.
 */
#include "model/UserStages.h"

#include <algorithm>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/DataFolder.h"
#include "platform/io/FileNames.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/RegularFile.h"

namespace Game::Scripts {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view EXTENSION = ".json";

// Plain ASCII ranges, so the locale has no say and bytes of multi-byte letters fail. Neither a dot
// nor a slash passes, which keeps a checked name a single path component.
bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
}
}  // namespace

std::optional<std::string> CheckUserStageName(const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  // Empty and all-space names both find no first character. Otherwise the spaces at both ends go
  // and the inner ones stay: "  Ice cave " is kept as "Ice cave". The length is measured after
  // this.
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return fail("Give the stage a name");
  const std::string kept = name.substr(first, name.find_last_not_of(' ') - first + 1);
  if (kept.size() > MAX_USER_STAGE_NAME)
    return fail("A name of at most " + std::to_string(MAX_USER_STAGE_NAME) + " characters, please");
  if (!std::all_of(kept.begin(), kept.end(), NameChar)) return fail("Only letters A to Z, digits, spaces and dashes");
  return kept;
}

std::optional<fs::path> UserStageFolder(std::string* error) {
  const fs::path data = Engine::Preferences::Folder();
  if (data.empty()) {
    if (error) *error = "there is no data folder to keep stages in this run";
    return std::nullopt;
  }
  return data / "Stages" / ("World_" + std::to_string(USER_WORLD));
}

std::vector<std::string> ListUserStages() {
  std::vector<std::string> names;
  auto folder = UserStageFolder(nullptr);
  if (!folder) return names;
  // Listed from the data folder down without following links, like every file below it.
  const fs::path data = Engine::Preferences::Folder();
  std::string why;
  const int fd = Engine::OpenFolderBeneath(data, folder->lexically_relative(data), false, &why);
  // On success the listing takes over fd, and closedir closes it too. Only when fdopendir fails
  // does fd still have to be closed here.
  DIR* listing = fd >= 0 ? ::fdopendir(fd) : nullptr;
  if (!listing) {
    if (fd >= 0) ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(listing)) {
    struct stat info {};
    // The entry itself is examined, not what it points to, so symbolic links drop out here along
    // with subfolders.
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
    const std::string file = entry->d_name;
    // A file called just ".json" would leave an empty name, hence the test for a longer one.
    if (file.size() <= EXTENSION.size() || !file.ends_with(EXTENSION)) continue;
    std::string name = file.substr(0, file.size() - EXTENSION.size());
    // Tested ahead of the name check, which would drop such a file without a word in the log.
    if (!Engine::IsUtf8(name)) {
      Engine::Log::Warning(folder->string() + ": the file name \"" + Engine::ShowBytes(file) +
                           "\" is not valid UTF-8; it is skipped");
      continue;
    }
    // Only files the editor could have written; anything else in the folder is not a stage.
    if (auto kept = CheckUserStageName(name, nullptr); kept && *kept == name) names.push_back(std::move(name));
  }
  ::closedir(listing);
  // readdir promises no order. The sort compares bytes, so "Zoo" comes before "ant".
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<StageDescription> ReadUserStage(const std::string& name, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string problem;
  auto kept = CheckUserStageName(name, &problem);
  // A name with spaces around it is refused, not trimmed, so a caller can't reach a file under a
  // second spelling.
  if (!kept || *kept != name) return fail("stage name '" + name + "' of world " + std::to_string(USER_WORLD) + ": " + problem);
  auto folder = UserStageFolder(&problem);
  if (!folder) return fail("stage '" + name + "': " + problem);
  const fs::path path = *folder / (name + std::string(EXTENSION));
  const fs::path data = Engine::Preferences::Folder();
  Engine::RegularFileRead file = Engine::ReadFileBeneath(data, path.lexically_relative(data), MAX_STAGE_TEXT_BYTES);
  if (file.problem == Engine::RegularFileRead::Problem::Missing) return fail("no stage file " + path.string());
  if (!file) return fail(Engine::DescribeReadProblem(path, file, MAX_STAGE_TEXT_BYTES));
  const std::string& text = *file.data;
  auto read = ParseStageFile(text, path.string());
  if (!read) return fail(read.error);
  return std::move(read.stage);
}

bool WriteUserStage(const std::string& name, const StageDescription& stage, std::string* error, bool durable) {
  std::string problem;
  auto kept = CheckUserStageName(name, &problem);
  // The same rule as in ListUserStages, so a stage is not saved under a name that the list would
  // leave out.
  if (!kept || *kept != name) {
    if (error) *error = "stage name '" + name + "': " + problem;
    return false;
  }
  auto folder = UserStageFolder(&problem);
  if (!folder) {
    if (error) *error = problem;
    return false;
  }
  // From the data folder down without following links, so the message names the folder that
  // could not be made or written (a read-only one, say).
  const fs::path data = Engine::Preferences::Folder();
  return Engine::WriteFileBeneath(data, (*folder / (name + std::string(EXTENSION))).lexically_relative(data),
                                  WriteStageFile(stage), error, durable);
}

bool DeleteUserStage(const std::string& name, std::string* error) {
  std::string problem;
  auto kept = CheckUserStageName(name, &problem);
  auto folder = UserStageFolder(&problem);
  if (!kept || *kept != name || !folder) {
    if (error) *error = "stage name '" + name + "': " + problem;
    return false;
  }
  const fs::path path = *folder / (name + std::string(EXTENSION));
  const fs::path data = Engine::Preferences::Folder();
  // The file is read only to learn whether it exists. Other read problems, such as a file beyond
  // the size limit, don't stop the removal.
  if (Engine::ReadFileBeneath(data, path.lexically_relative(data), MAX_STAGE_TEXT_BYTES).problem ==
      Engine::RegularFileRead::Problem::Missing) {
    if (error) *error = "cannot remove " + path.string() + ": no such stage file";
    return false;
  }
  return Engine::RemoveFileBeneath(data, path.lexically_relative(data), error);
}

}  // namespace Game::Scripts
