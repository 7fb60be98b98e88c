#pragma once
// `juicebar --bench`: the performance figures of the game, measured in one headless run at 540 x 960 on the
// software renderer that ends by itself:
//
//   startup_ms      the program's start to the first frame drawn of the menu (content, display, store, scene)
//   frame_p50_ms,   the busy play frame (60 fruit and pieces in flight, 20,000 splats, the customers' row,
//   frame_p99_ms    meters, labels and an open popup), update and render, median and 99th percentile
//   raw_sdl_p50_ms  the same frames' draw lists made again by raw SDL calls, with no engine around them
//   overhead_ratio  frame_p50_ms / raw_sdl_p50_ms
//   splat_ratio     the busy frame's median over the same frame's without splats, frame by frame in turn
//   jitter_ratio    frame_p99_ms / frame_p50_ms
//   idle_cpu_s      the process's CPU time over 10 s of the idle menu, frames paced and drawn only on change
//   peak_rss_mb     the process's peak resident memory over the whole run
//   autoplay_speed  30 days of headless autoplay (only the frames asked for drawn) as a multiple of real time
//
// It ends with the one line `bench: startup_ms=... autoplay_speed=...`, the figures as plain numbers.

#include <chrono>
#include <csignal>

namespace jb {

struct ProgramOptions;

// Runs the figures; 0 when every part ran, 1 when one could not (the message names it).
int RunBench(const ProgramOptions& options, std::chrono::steady_clock::time_point programStart,
             const volatile std::sig_atomic_t& stopSignal);

}  // namespace jb
