#include "app/RecordingFolder.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <vector>

namespace jb {

namespace fs = std::filesystem;

RecordingFolder::RecordingFolder(std::string folder, double limitSeconds)
    : folder_(std::move(folder)), limit_(limitSeconds) {}

std::string RecordingFolder::NewFile(double unixNow) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec || !fs::is_directory(folder_, ec)) {
    error_ = "cannot make the recordings folder " + folder_;
    return {};
  }
  const std::time_t t = static_cast<std::time_t>(unixNow);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  for (;; ++next_) {
    char name[64];
    std::snprintf(name, sizeof name, "recording-%s-%03d.replay", stamp, next_);
    const fs::path path = fs::path(folder_) / name;
    if (!fs::exists(path, ec)) return path.string();
  }
}

void RecordingFolder::Trim(const std::string& current, double currentSeconds) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() == ".replay" && p.filename().string().rfind("recording-", 0) == 0 &&
        p.filename() != fs::path(current).filename())
      files.push_back(p);
  }
  std::sort(files.begin(), files.end());
  double total = currentSeconds;
  for (const fs::path& p : files) {
    auto [at, fresh] = seconds_.try_emplace(p.filename().string(), 0.0);
    if (fresh) at->second = PlaySeconds(p.string());
    total += at->second;
  }
  for (const fs::path& p : files) {
    if (total <= limit_) break;
    total -= seconds_[p.filename().string()];
    seconds_.erase(p.filename().string());
    fs::remove(p, ec);
  }
}

double RecordingFolder::PlaySeconds(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  double total = 0;
  for (std::string line; std::getline(in, line);) {
    int64_t number = 0;
    double seconds = 0;
    if (std::sscanf(line.c_str(), "frame %" SCNd64 " %lg", &number, &seconds) == 2 && seconds >= 0 && seconds < 3600)
      total += seconds;
  }
  return total;
}

}  // namespace jb
