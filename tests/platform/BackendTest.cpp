// The services every backend has: screenshots, clipboard and links.
#include <gtest/gtest.h>

#include "platform/io/Log.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

TEST(BackendTest, TheHeadlessBackendCannotTakeScreenshots) {
  HeadlessBackend backend;
  std::string error;
  EXPECT_FALSE(backend.SaveScreenshot("shot.png", &error));
  EXPECT_EQ(error, "this backend cannot take screenshots");
  EXPECT_TRUE(backend.IsHeadless());
}

TEST(BackendTest, TheClipboardKeepsWhatWasPut) {
  HeadlessBackend backend;
  EXPECT_EQ(backend.GetClipboardText(), "");
  backend.SetClipboardText("{\"Size\":1}");
  EXPECT_EQ(backend.GetClipboardText(), "{\"Size\":1}");
}

TEST(BackendTest, OnlyWebLinksAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"https://", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\"; rm -rf ~", false},
  };
  // Refused links warn on purpose, so the output is muted. The switch is global and has to be
  // turned on again at the end.
  Log::SetStderrEnabled(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // A new backend for each case, so an empty lastOpenedUrl cannot be hidden by a link opened
    // earlier.
    HeadlessBackend backend;
    int warnings = 0;
    int sink = Log::AddSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    EXPECT_EQ(backend.OpenUrl(c.url), c.opened);
    // The sink refers to the local counter and must go before the counter does.
    Log::RemoveSink(sink);
    EXPECT_EQ(backend.lastOpenedUrl(), c.opened ? c.url : "");
    EXPECT_EQ(warnings, c.opened ? 0 : 1);
  }
  Log::SetStderrEnabled(true);
}

}  // namespace
