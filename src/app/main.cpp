#include "app/Program.h"
#include "platform/storage/FileSizeSignal.h"

int main(int argc, char** argv) {
  jb::IgnoreFileSizeSignal();
  return jb::RunProgram(argc, argv);
}
