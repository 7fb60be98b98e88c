#include "platform/storage/FileSizeSignal.h"

#include <csignal>

namespace jb {

void IgnoreFileSizeSignal() {
#ifndef __EMSCRIPTEN__
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace jb
