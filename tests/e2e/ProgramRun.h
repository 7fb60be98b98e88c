#pragma once
// Running the built program from a test as a player or a script would: its own process, its assets from the
// source tree, its output kept in files of a scratch folder.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/TempFolder.h"

namespace jb::e2e {

struct ProgramOutput {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Where the built program is (beside the tests, in the same build folder).
std::string ProgramPath();

// The whole of a file, or "" when it cannot be read.
std::string ReadAll(const std::filesystem::path& file);

// Runs the program with these arguments and waits for it to end; its standard output and error go to files in
// `scratch`.
ProgramOutput RunProgram(const test::TempFolder& scratch, const std::vector<std::string>& args);

}  // namespace jb::e2e
