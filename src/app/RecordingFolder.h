#pragma once
// RecordingFolder: the game's own replay files, in a folder of the data folder, named by the moment each began
// (recording-20270101-174702-001.replay), so name order is age order. The oldest are removed once the
// recordings together hold more than `limitSeconds` of play, never the one being written, so a bug report can
// carry the last half hour or so.

#include <map>
#include <string>

namespace jb {

class RecordingFolder {
 public:
  static constexpr double kLimitSeconds = 30 * 60;
  static constexpr const char* kName = "recordings";

  // `folder` is made when missing, on the first NewFile.
  explicit RecordingFolder(std::string folder, double limitSeconds = kLimitSeconds);

  // A file name for a recording beginning at `unixNow` (seconds since 1970, UTC) that no file has yet;
  // empty, with error(), when the folder cannot be made.
  std::string NewFile(double unixNow);
  // Removes the oldest recordings but `current` while all of them, `current` holding `currentSeconds`, hold
  // more than the limit.
  void Trim(const std::string& current, double currentSeconds);
  const std::string& error() const { return error_; }

  // The seconds of play a recording holds (the sum of its frames' steps); 0 for a file that is none.
  static double PlaySeconds(const std::string& file);

 private:
  std::string folder_;
  double limit_;
  std::map<std::string, double> seconds_;  // by file name: a finished recording does not change
  int next_ = 1;
  std::string error_;
};

}  // namespace jb
