#pragma once
// The program: reads the command line, starts the platform, runs the frame loop, shuts down in order.

namespace jb {

// Returns the process exit code: 0, 2 for a bad command line or bad content, 1 when the platform fails.
int RunProgram(int argc, char** argv);

}  // namespace jb
