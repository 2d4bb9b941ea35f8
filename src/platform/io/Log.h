// The engine log: plain, warning and error lines to standard error and, when a file is set,
// to that file. Tests capture lines through a sink.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // Lines also go to this file (appended); returns false, with a message, when it cannot open.
  // Warnings and errors are in the file at once, plain lines a moment later (a burst of them
  // is written together); all of them once the file is closed.
  // A file that stops taking lines is reported once on standard error, and the lines go on to
  // the other listeners.
  // maxBytes > 0 bounds the file: past it one line says so and later lines stay out of it.
  static bool SetFile(const std::string& path, std::string* error = nullptr, std::uintmax_t maxBytes = 0);
  // A fresh file for this run at folder/name, the earlier runs' files kept beside it as
  // name.1 (the last run) up to name.KEEP, older ones removed; bounded by maxBytes.
  static bool SetRunFile(const std::filesystem::path& folder, const std::string& name, int keep,
                         std::uintmax_t maxBytes, std::string* error = nullptr);
  // False when a file was set, lines were written to it and not one of them reached it.
  static bool CloseFile();

  // Extra listeners (the input script's expect-log, tests). Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // Standard error can be silenced (tests that expect many lines); sinks and file still get them.
  static void SetStderrEnabled(bool enabled);
  // Lines below this level stay off standard error (sinks and file still get them).
  static void SetStderrLevel(LogLevel minimum);
};

}  // namespace Engine
