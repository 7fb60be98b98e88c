/*
 * Sends each message at or above the current level to the sink if one is set, otherwise to stderr.
 * Level and sink are shared by the whole program, and LogCapture works by replacing both while it
 * lives.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace jb {
namespace {
LogLevel gLevel = LogLevel::Warning;
Log::Sink gSink;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::SetLevel(LogLevel level) { gLevel = level; }
LogLevel Log::level() { return gLevel; }
void Log::SetSink(Sink sink) { gSink = std::move(sink); }

void Log::Write(LogLevel level, std::string_view message) {
  if (level < gLevel) return;
  if (gSink) {
    gSink(level, message);
    return;
  }
  // A string_view need not end in a zero byte, so its length is given as the precision.
  std::fprintf(stderr, "juicebar: %s: %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture() : previousLevel_(Log::level()) {
  Log::SetLevel(LogLevel::Debug);
  Log::SetSink([this](LogLevel level, std::string_view message) {
    counts_[static_cast<int>(level)]++;
    text_.append(LevelName(level)).append(": ").append(message).append("\n");
  });
}

LogCapture::~LogCapture() {
  // The sink holds this object's address, so it must be gone before the object is.
  Log::SetSink({});
  Log::SetLevel(previousLevel_);
}

int LogCapture::Count(LogLevel level) const { return counts_[static_cast<int>(level)]; }
bool LogCapture::Contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }

}  // namespace jb
