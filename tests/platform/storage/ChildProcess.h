#pragma once
// Runs a test's body in a child process, for what must not touch the test process: a file-size limit, a
// signal's handling, or a call that may block for good.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace jb::test {

// The child's exit code (the body's result), or 1000 + the signal that ended it; a body still running after
// ten seconds is ended by SIGALRM (1014), so a call that blocks fails the test instead of hanging it.
inline int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    alarm(10);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace jb::test
