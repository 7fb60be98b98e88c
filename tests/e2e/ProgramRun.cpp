/*
 * Runs the built program through the shell and hands back its exit code and output. Each argument
 * is quoted into one command line, both output streams go to files in the scratch folder, and
 * these are read once the process has ended. A second run with the same folder overwrites them.
 */
#include "ProgramRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace jb::e2e {
namespace {

const std::string kProgram = JUICEBAR_TEST_BINARY_DIR "/../src/juicebar";

// One argument for the shell, quoted so that nothing in it is read as shell syntax.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  // A quote closes the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

std::string ProgramPath() { return kProgram; }

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ProgramOutput RunProgram(const test::TempFolder& scratch, const std::vector<std::string>& args) {
  std::string command = Quoted(kProgram) + " --assets " + Quoted(JUICEBAR_SOURCE_ASSETS);
  for (const std::string& a : args) command += " " + Quoted(a);
  const std::string outFile = scratch / "stdout.txt", errFile = scratch / "stderr.txt";
  command += " >" + Quoted(outFile) + " 2>" + Quoted(errFile) + " </dev/null";
  const int status = std::system(command.c_str());
  ProgramOutput run;
  // -1 means the shell could not be started or did not exit normally.
  run.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadAll(outFile);
  run.err = ReadAll(errFile);
  return run;
}

}  // namespace jb::e2e
