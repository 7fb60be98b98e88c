#include "app/DayCsv.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/Autoplay.h"
#include "app/DayEnd.h"
#include "app/Program.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "session/GameManager.h"

namespace jb {

const char* DayCsv::Header() {
  return "seed,skill,day,orders,bands,happy,normal,rating,earnings,tips,money,fruit,fruit_bought,videos,adverts,"
         "frames,seconds";
}

DayCsv::DayCsv(const std::string& path, uint64_t seed, double skill, const AutoplayStats* stats)
    : path_(path), seed_(seed), skill_(skill), stats_(stats) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error_ = "cannot write the report " + path + ": " + std::strerror(errno);
    return;
  }
  if (std::fprintf(file_, "%s\n", Header()) < 0 || std::fflush(file_) != 0) {
    failed_ = true;
    error_ = "cannot write the report " + path + ": " + std::strerror(errno);
  }
}

DayCsv::~DayCsv() {
  if (file_) std::fclose(file_);
}

int DayCsv::BandOf(const GameManager& gm, const void* recipe) {
  if (recipe == &gm.day1recipe || recipe == &gm.day2recipe) return 0;
  for (size_t b = 0; b < gm.recipes.size(); ++b)
    for (const Recipe& r : gm.recipes[b].recipes)
      if (&r == recipe) return static_cast<int>(b + 1);
  return -1;
}

void DayCsv::NoteOrders(const GameManager& gm) {
  if (gm.currentOrder) bands_.try_emplace(gm.currentOrder->ID, BandOf(gm, gm.currentOrder->recipe));
  for (const Order& o : gm.orders) bands_.try_emplace(o.ID, BandOf(gm, o.recipe));
}

void DayCsv::AfterFrame(Program& program) {
  if (!ok()) return;
  GameManager* gm = program.scene().FindObjectOfType<GameManager>();
  if (!gm) return;
  if (!gm->endDay) {
    endSeen_ = false;
    // A day runs from its first frame out of the menu; the menu and the popups before it are not its length.
    if (gm->IsPlayingGame() && (gm->currentOrder || !gm->orders.empty())) {
      if (!inDay_) {
        inDay_ = true;
        dayFrames_ = 0;
        daySeconds_ = 0;
        bands_.clear();
      }
      ++dayFrames_;
      daySeconds_ += Time::deltaTime();
      NoteOrders(*gm);
    }
    return;
  }
  // The tips are paid coin by coin after the day's end, into the day's earnings.
  if (!endSeen_) {
    endSeen_ = true;
    inDay_ = false;
    earningsAtEnd_ = gm->LevelEarnings();
  }
}

void DayCsv::OnDayEnded(Program& program, const GameManager& gm) {
  if (!ok()) return;
  WriteRow(gm);
  if (ok()) return;
  std::fprintf(stderr, "juicebar: %s\n", error_.c_str());
  program.Fail(1);
}

void DayCsv::WriteRow(const GameManager& gm) {
  std::string bands;
  for (const auto& [id, band] : bands_) {
    if (!bands.empty()) bands += ';';
    bands += std::to_string(band);
  }
  const float tips = std::max(gm.LevelEarnings() - earningsAtEnd_, 0.0f);
  const float rating = DayEnd::Rating(gm);
  const int64_t bought = stats_ ? stats_->bought : 0, videos = stats_ ? stats_->videos : 0,
                adverts = stats_ ? stats_->adverts : 0;
  const int written = std::fprintf(
      file_, "%llu,%.2f,%d,%d,%s,%d,%d,%.2f,%.2f,%.2f,%.2f,%d,%lld,%lld,%lld,%lld,%.2f\n",
      static_cast<unsigned long long>(seed_), skill_, gm.Day(), gm.levelOrderCount, bands.c_str(), gm.happyClients,
      gm.regularClients, static_cast<double>(rating), static_cast<double>(gm.LevelEarnings()),
      static_cast<double>(tips), static_cast<double>(gm.Money()), gm.FruitAmmount(),
      static_cast<long long>(bought - boughtBefore_), static_cast<long long>(videos - videosBefore_),
      static_cast<long long>(adverts - advertsBefore_), static_cast<long long>(dayFrames_), daySeconds_);
  if (written < 0 || std::fflush(file_) != 0) {
    failed_ = true;
    error_ = "cannot write the report " + path_ + ": " + std::strerror(errno);
    return;
  }
  boughtBefore_ = bought;
  videosBefore_ = videos;
  advertsBefore_ = adverts;
  ++rows_;
}

}  // namespace jb
