#include "app/ReplayFile.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace jb {
namespace {

constexpr const char* kMagic = "juicebar-replay";

uint32_t Checksum(const std::string& text) {
  uint32_t h = 2166136261u;
  for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

std::string Hex(uint32_t v) {
  char out[9];
  std::snprintf(out, sizeof out, "%08x", v);
  return out;
}

template <size_t N>
unsigned Bits(const std::array<bool, N>& flags) {
  unsigned bits = 0;
  for (size_t i = 0; i < N; ++i)
    if (flags[i]) bits |= 1u << i;
  return bits;
}

template <size_t N>
void FromBits(unsigned bits, std::array<bool, N>& flags) {
  for (size_t i = 0; i < N; ++i) flags[i] = (bits >> i) & 1u;
}

std::string EncodeInput(const Input::State& s) {
  char out[160];
  // %.9g gives back every float exactly.
  std::snprintf(out, sizeof out, "%u,%u,%u,%u,%u,%u,%.9g,%.9g,%d", Bits(s.key), Bits(s.keyDown), Bits(s.keyUp),
                Bits(s.button), Bits(s.buttonDown), Bits(s.buttonUp), static_cast<double>(s.pointer.x),
                static_cast<double>(s.pointer.y), s.touches);
  return out;
}

std::optional<Input::State> DecodeInput(const std::string& text) {
  unsigned k, kd, ku, b, bd, bu;
  double x, y;
  int t;
  char tail;
  if (std::sscanf(text.c_str(), "%u,%u,%u,%u,%u,%u,%lg,%lg,%d%c", &k, &kd, &ku, &b, &bd, &bu, &x, &y, &t, &tail) != 9)
    return std::nullopt;
  // The pointer goes into the game's geometry and the bits into fixed sets: anything out of reach is damage.
  constexpr double kFar = 1e6;
  const bool sane = std::isfinite(x) && std::isfinite(y) && std::abs(x) <= kFar && std::abs(y) <= kFar && t >= 0 &&
                    t <= 64 && std::max({k, kd, ku}) < (1u << static_cast<size_t>(KeyCode::Count)) &&
                    std::max({b, bd, bu}) < (1u << 3);
  if (!sane) return std::nullopt;
  Input::State s;
  FromBits(k, s.key), FromBits(kd, s.keyDown), FromBits(ku, s.keyUp);
  FromBits(b, s.button), FromBits(bd, s.buttonDown), FromBits(bu, s.buttonUp);
  s.pointer = {static_cast<float>(x), static_cast<float>(y)};
  s.touches = t;
  return s;
}

nlohmann::json HeaderJson(const ReplayHeader& h) {
  nlohmann::json store = nlohmann::json::object();
  for (const auto& [key, v] : h.store) store[key] = {{"type", std::string(1, v.type)}, {"value", v.value}};
  const Time::State& t = h.time;
  const nlohmann::json time = {{"scale", t.timeScale},          {"delta", t.deltaTime},
                               {"unscaledDelta", t.unscaledDeltaTime}, {"lastReal", t.lastReal},
                               {"scaled", t.scaledTime},        {"unscaled", t.unscaledTime},
                               {"frames", t.frames},            {"fixedSteps", t.fixedSteps}};
  const nlohmann::json engine = {{"random", h.random}, {"clockSeconds", h.clockSeconds}, {"time", time},
                                 {"process", h.process}};
  return {{"seed", std::to_string(h.seed)}, {"content", h.content},   {"options", h.options},
          {"store", store},                 {"clock", h.clockStart},  {"language", h.language},
          {"size", {h.width, h.height}},    {"engine", engine}};
}

// A language names a table file: only a short code of letters, digits, "-" and "_" is taken.
bool UsableLanguage(const std::string& code) {
  if (code.empty() || code.size() > 16) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

std::optional<ReplayHeader> HeaderFrom(const std::string& text) {
  try {
    const nlohmann::json j = nlohmann::json::parse(text);
    ReplayHeader h;
    const std::string seed = j.at("seed").get<std::string>();
    if (seed.empty() || seed.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    h.seed = std::stoull(seed);
    h.content = j.at("content").get<std::string>();
    h.options = j.at("options").get<std::map<std::string, std::string>>();
    for (const auto& [key, v] : j.at("store").items()) {
      const std::string type = v.at("type").get<std::string>();
      if (type.size() != 1 || std::strchr("irt", type[0]) == nullptr) return std::nullopt;
      h.store[key] = {type[0], v.at("value").get<std::string>()};
    }
    h.clockStart = j.at("clock").get<double>();
    h.language = j.at("language").get<std::string>();
    h.width = j.at("size").at(0).get<int>();
    h.height = j.at("size").at(1).get<int>();
    const nlohmann::json& engine = j.at("engine");
    h.random = engine.at("random").get<Random::State>();
    h.clockSeconds = engine.at("clockSeconds").get<double>();
    const nlohmann::json& t = engine.at("time");
    h.time = {.timeScale = t.at("scale").get<float>(),
              .deltaTime = t.at("delta").get<float>(),
              .unscaledDeltaTime = t.at("unscaledDelta").get<float>(),
              .lastReal = t.at("lastReal").get<double>(),
              .scaledTime = t.at("scaled").get<double>(),
              .unscaledTime = t.at("unscaled").get<double>(),
              .frames = t.at("frames").get<int64_t>(),
              .fixedSteps = t.at("fixedSteps").get<int64_t>()};
    h.process = engine.at("process").get<std::map<std::string, std::string>>();
    // What a replay hands to the window, the clock and the text tables must be something they can take.
    const bool sized = h.width >= 64 && h.height >= 64 && h.width <= 16384 && h.height <= 16384;
    const bool timed = std::isfinite(h.clockStart) && std::isfinite(h.clockSeconds) && h.clockSeconds >= 0 &&
                       h.time.lastReal >= 0 && h.time.lastReal <= h.clockSeconds && h.time.frames >= 0 &&
                       h.time.fixedSteps >= 0 && std::isfinite(h.time.scaledTime) &&
                       std::isfinite(h.time.unscaledTime) && std::isfinite(h.time.timeScale);
    if (!sized || !timed || !UsableLanguage(h.language)) return std::nullopt;
    return h;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A frame line's payload ("frame 12 0.0166 input ... focus 1").
std::optional<ReplayFrame> FrameFrom(const std::string& payload) {
  std::istringstream in(payload);
  std::string word;
  ReplayFrame f;
  if (!(in >> word) || word != "frame" || !(in >> f.number) || !(in >> f.seconds)) return std::nullopt;
  if (!(f.seconds >= 0 && f.seconds < 3600)) return std::nullopt;
  while (in >> word) {
    std::string value;
    if (!(in >> value)) return std::nullopt;
    if (word == "input") {
      f.input = DecodeInput(value);
      if (!f.input) return std::nullopt;
    } else if ((word == "focus" || word == "pause") && (value == "0" || value == "1")) {
      f.changes.push_back({word == "focus" ? WindowChange::Kind::Focus : WindowChange::Kind::Pause, value == "1"});
    } else if (word == "wall" && !f.wall) {
      char* end = nullptr;
      const double wall = std::strtod(value.c_str(), &end);
      if (end != value.c_str() + value.size() || !std::isfinite(wall)) return std::nullopt;
      f.wall = wall;
    } else {
      return std::nullopt;
    }
  }
  return f;
}

}  // namespace

ReplayWriter::~ReplayWriter() { Close(); }

bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header) {
  Close();
  path_ = path;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error_ = "cannot write the recording " + path + ": " + std::strerror(errno);
    return false;
  }
  lastInput_.reset();
  Line(std::string(kMagic) + " " + std::to_string(ReplayHeader::kFormat));
  Line("header " + HeaderJson(header).dump());
  return true;
}

void ReplayWriter::Frame(const ReplayFrame& frame) {
  if (!file_) return;
  char head[64];
  std::snprintf(head, sizeof head, "frame %" PRId64 " %.17g", frame.number, frame.seconds);
  std::string payload = head;
  if (frame.input && (!lastInput_ || !(*lastInput_ == *frame.input))) {
    payload += " input " + EncodeInput(*frame.input);
    lastInput_ = frame.input;
  }
  for (const WindowChange& c : frame.changes)
    payload += std::string(c.kind == WindowChange::Kind::Focus ? " focus " : " pause ") + (c.on ? "1" : "0");
  if (frame.wall) {
    char wall[40];
    std::snprintf(wall, sizeof wall, " wall %.17g", *frame.wall);
    payload += wall;
  }
  const auto now = std::chrono::steady_clock::now();
  const bool flush = flushSeconds_ <= 0 || std::chrono::duration<double>(now - flushedAt_).count() >= flushSeconds_;
  if (flush) flushedAt_ = now;
  Line(payload, flush);
}

std::string ReplayLine(const std::string& payload) { return payload + "\t" + Hex(Checksum(payload)) + "\n"; }

void ReplayWriter::Line(const std::string& payload, bool flush) {
  const std::string line = ReplayLine(payload);
  // A failed write (a full disk) ends the recording rather than leaving a hole in its middle.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || (flush && std::fflush(file_) != 0)) {
    error_ = "the recording " + path_ + " could not be written on";
    std::fclose(file_);
    file_ = nullptr;
  }
}

void ReplayWriter::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

ReplayReading ReadReplay(const std::string& path, const std::string& contentDigest) {
  ReplayReading r;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    r.error = "cannot read the recording " + path;
    return r;
  }
  // Far more than a day of play: a larger file is no recording, and reading it would take the memory away.
  constexpr std::streamoff kLargest = 256ll << 20;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > kLargest) {
    r.error = "the recording " + path + " is too large to be one (" + std::to_string(size >> 20) + " MB)";
    return r;
  }
  std::vector<std::string> lines;
  std::string line;
  bool lastComplete = true;
  while (std::getline(in, line)) {
    lastComplete = !in.eof();
    lines.push_back(line);
  }
  // A line is whole when it ends in its newline and its checksum matches what it says.
  const auto payloadOf = [](const std::string& l) -> std::optional<std::string> {
    const size_t tab = l.rfind('\t');
    if (tab == std::string::npos || l.size() - tab - 1 != 8) return std::nullopt;
    const std::string payload = l.substr(0, tab);
    if (Hex(Checksum(payload)) != l.substr(tab + 1)) return std::nullopt;
    return payload;
  };
  const auto name = "the recording " + path;
  if (lines.empty()) {
    r.error = name + " is empty";
    return r;
  }
  const std::optional<std::string> magic = payloadOf(lines[0]);
  if (!magic || magic->rfind(std::string(kMagic) + " ", 0) != 0) {
    r.error = name + " is not a juicebar recording";
    return r;
  }
  if (*magic != std::string(kMagic) + " " + std::to_string(ReplayHeader::kFormat)) {
    r.error = name + " is of format " + magic->substr(std::strlen(kMagic) + 1) + "; this game plays format " +
              std::to_string(ReplayHeader::kFormat);
    return r;
  }
  const std::optional<std::string> header = lines.size() > 1 ? payloadOf(lines[1]) : std::nullopt;
  if (!header || header->rfind("header ", 0) != 0 || !(r.header = HeaderFrom(header->substr(7)))) {
    r.error = name + " has no readable header";
    r.header.reset();
    return r;
  }
  if (r.header->content != contentDigest) {
    r.error = name + " was made with other content and assets (digest " + r.header->content +
              ") than this game's (digest " + contentDigest + "): replay it with the game it was made with";
    return r;
  }
  Input::State input;
  for (size_t i = 2; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    std::optional<ReplayFrame> frame;
    if (const std::optional<std::string> payload = payloadOf(lines[i]); payload && (!last || lastComplete))
      frame = FrameFrom(*payload);
    const int64_t expected = r.frames.empty() ? 1 : r.frames.back().number + 1;
    if (!frame || frame->number != expected) {
      // Only a line without its newline is what a crash leaves; a whole line that reads wrong is damage.
      if (last && !lastComplete) {
        r.cutShort = true;  // the crash fell while this line was being written
        break;
      }
      r.error = name + " is damaged at line " + std::to_string(i + 1);
      r.frames.clear();
      return r;
    }
    if (frame->input)
      input = *frame->input;
    else
      frame->input = input;
    r.frames.push_back(*frame);
  }
  return r;
}

std::string DigestFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(fs::relative(it->path(), folder, ec).generic_string());
  std::sort(names.begin(), names.end());
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(data[i])) * 1099511628211ull;
  };
  std::vector<char> buffer(1 << 16);
  for (const std::string& n : names) {
    mix(n.c_str(), n.size() + 1);
    std::ifstream file(fs::path(folder) / n, std::ios::binary);
    while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || file.gcount() > 0)
      mix(buffer.data(), static_cast<size_t>(file.gcount()));
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016" PRIx64, h);
  return out;
}

}  // namespace jb
