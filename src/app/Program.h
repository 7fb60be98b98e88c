#pragma once
// The program: reads the command line, starts the platform, runs the frame loop, shuts down in order.

#include <memory>
#include <string>

namespace jb {

struct GameAssets;

// The game's content read and checked, with its sounds; none, with `error` saying what is wrong, for broken
// content. Nothing is shown before this holds: a broken file stops the game whole.
std::shared_ptr<GameAssets> LoadGameAssets(std::string& error);

// Returns the process exit code: 0, 2 for a bad command line or bad content, 1 when the platform fails.
int RunProgram(int argc, char** argv);

}  // namespace jb
