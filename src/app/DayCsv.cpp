#include "app/DayCsv.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "app/Autoplay.h"
#include "app/DayEnd.h"
#include "app/Program.h"
#include "customers/OrderUI.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "popups/GiftPopup.h"
#include "popups/Popup.h"
#include "session/GameManager.h"

namespace jb {

const char* DayCsv::Header() {
  return "seed,skill,day,orders,bands,happy,normal,rating,earnings,tips,money,fruit,fruit_bought,videos,adverts,"
         "frames,seconds,fruit_spent,gift_money,gift_fruit,video_money,prompts,stuck_seconds,lowest_money,replay";
}

namespace {
bool Shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
}  // namespace

void MoneyWatch::AfterFrame(Scene& scene, const GameManager& gm) {
  const float money = gm.Money(), earnings = gm.LevelEarnings();
  const int32_t fruit = gm.FruitAmmount();
  if (!now_.sawMoney || money < now_.lowestMoney) now_.lowestMoney = money;
  now_.sawMoney = true;
  const bool prompt = Shown(gm.noMoreMoneyPopup.get());
  if (prompt && !promptShown_) ++now_.prompts;
  promptShown_ = prompt;
  if (prompt) now_.stuckSeconds += Time::unscaledDeltaTime();
  if (session_ == &gm) {
    // The day's earnings start again from 0 with each day; what they gained is the customers' money.
    const float earned = earnings >= earnings_ ? earnings - earnings_ : earnings;
    const double other = static_cast<double>(money) - money_ - earned;
    const bool gift = Shown(scene.FindObjectOfType<GiftPopup>());
    if (other < -0.001) now_.fruitSpent -= other;
    else if (other > 0.001) (gift ? now_.giftMoney : now_.videoMoney) += other;
    if (gift && fruit > fruit_) now_.giftFruit += fruit - fruit_;
  }
  session_ = &gm;
  money_ = money;
  earnings_ = earnings;
  fruit_ = fruit;
}

MoneySources MoneyWatch::Take() {
  MoneySources taken = now_;
  now_ = MoneySources{};
  return taken;
}

CsvFile::CsvFile(const std::string& path, const char* header, const char* what) : path_(path), what_(what) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) {
    error_ = "cannot write " + what_ + " " + path + ": " + std::strerror(errno);
    return;
  }
  if (std::fprintf(file_, "%s\n", header) < 0 || std::fflush(file_) != 0) Failed();
}

CsvFile::~CsvFile() {
  if (file_) std::fclose(file_);
}

void CsvFile::Failed() {
  failed_ = true;
  error_ = "cannot write " + what_ + " " + path_ + ": " + std::strerror(errno);
}

bool CsvFile::Row(const char* format, ...) {
  if (!ok()) return false;
  std::va_list args;
  va_start(args, format);
  const int written = std::vfprintf(file_, format, args);
  va_end(args);
  if (written < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0) {
    Failed();
    return false;
  }
  ++rows_;
  return true;
}

DayCsv::DayCsv(const std::string& path, uint64_t seed, double skill, const AutoplayStats* stats)
    : csv_(path, Header(), "the report"), seed_(seed), skill_(skill), stats_(stats) {}

// Recipes are matched by address, so the pointer must lead into gm's own data; a copy gives -1. A
// recipe held in recipes[2] gives 3.
int DayCsv::BandOf(const GameManager& gm, const void* recipe) {
  if (recipe == &gm.day1recipe || recipe == &gm.day2recipe) return 0;
  for (size_t b = 0; b < gm.recipes.size(); ++b)
    for (const Recipe& r : gm.recipes[b].recipes)
      if (&r == recipe) return static_cast<int>(b + 1);
  return -1;
}

// Runs on each frame of play; try_emplace leaves known IDs alone, and an order stays noted after
// it has left the game's lists.
void DayCsv::NoteOrders(const GameManager& gm) {
  if (gm.currentOrder) bands_.try_emplace(gm.currentOrder->ID, BandOf(gm, gm.currentOrder->recipe));
  for (const Order& o : gm.orders) bands_.try_emplace(o.ID, BandOf(gm, o.recipe));
}

void DayCsv::AfterFrame(Program& program) {
  if (!ok()) return;
  GameManager* gm = program.scene().FindObjectOfType<GameManager>();
  if (!gm) return;
  money_.AfterFrame(program.scene(), *gm);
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
  std::fprintf(stderr, "juicebar: %s\n", error().c_str());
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
  const MoneySources m = money_.Take();
  const bool written = csv_.Row(
      "%llu,%.2f,%d,%d,%s,%d,%d,%.2f,%.2f,%.2f,%.2f,%d,%lld,%lld,%lld,%lld,%.2f,%.2f,%.2f,%lld,%.2f,%lld,%.1f,%.2f,%d",
      static_cast<unsigned long long>(seed_), skill_, gm.Day(), gm.levelOrderCount, bands.c_str(), gm.happyClients,
      gm.regularClients, static_cast<double>(rating), static_cast<double>(gm.LevelEarnings()),
      static_cast<double>(tips), static_cast<double>(gm.Money()), gm.FruitAmmount(),
      static_cast<long long>(bought - boughtBefore_), static_cast<long long>(videos - videosBefore_),
      static_cast<long long>(adverts - advertsBefore_), static_cast<long long>(dayFrames_), daySeconds_,
      m.fruitSpent, m.giftMoney, static_cast<long long>(m.giftFruit), m.videoMoney, static_cast<long long>(m.prompts),
      m.stuckSeconds, static_cast<double>(m.lowestMoney), gm.Replaying() ? 1 : 0);
  if (!written) return;
  boughtBefore_ = bought;
  videosBefore_ = videos;
  advertsBefore_ = adverts;
}

}  // namespace jb

namespace jb {

namespace {
// A name as one CSV field: quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}
}  // namespace

const char* OrderCsv::Header() {
  return "seed,skill,day,order,recipe,band,mood,seconds,patience,patience_left,hazards,price,tip,fruit_used";
}

OrderCsv::OrderCsv(const std::string& path, uint64_t seed, double skill)
    : csv_(path, Header(), "the orders"), seed_(seed), skill_(skill) {}

void OrderCsv::WriteRow(int day, int32_t id, const Recipe* recipe, int band, const char* mood, double seconds,
                        float patience, float patienceLeft, float hazards, float tip, int64_t fruitUsed) {
  csv_.Row("%llu,%.2f,%d,%d,%s,%d,%s,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%lld", static_cast<unsigned long long>(seed_),
           skill_, day, id, CsvField(recipe ? recipe->name : std::string()).c_str(), band, mood, seconds,
           static_cast<double>(patience), static_cast<double>(patienceLeft), static_cast<double>(hazards),
           recipe ? static_cast<double>(recipe->price) : 0.0, static_cast<double>(tip),
           static_cast<long long>(fruitUsed));
}

void OrderCsv::AfterFrame(Program& program) {
  if (!ok()) return;
  const GameManager* gm = program.scene().FindObjectOfType<GameManager>();
  if (!gm) return;
  Follow(*gm);
  if (ok()) return;
  std::fprintf(stderr, "juicebar: %s\n", error().c_str());
  program.Fail(1);
}

void OrderCsv::Follow(const GameManager& g) {
  const GameManager* gm = &g;
  if (gm != session_) {
    // A new session (the scene was loaded again): an unfinished day was taken back, its customers with it.
    session_ = gm;
    open_ = false;
    waiting_.clear();
    happy_ = gm->happyClients;
    normal_ = gm->regularClients;
    fruit_ = gm->LedgerFruits();
  }
  // A new day counts its customers from 0.
  if (gm->happyClients < happy_ || gm->regularClients < normal_) {
    happy_ = gm->happyClients;
    normal_ = gm->regularClients;
  }
  const bool happy = gm->happyClients > happy_, normal = gm->regularClients > normal_;
  happy_ = gm->happyClients;
  normal_ = gm->regularClients;
  const bool same = open_ && gm->currentOrder && gm->currentOrder->ID == order_.id && gm->Order() == order_.running;

  // The customer served last has left: counted happy or content, or gone without paying.
  if (open_ && (happy || normal || !same)) {
    const char* mood = happy ? "Happy" : normal ? "Normal" : order_.timedOut || !order_.closed ? "NoPay" : "Angry";
    // The tip the order was given when the customer left (the end-of-day popup counts it down as it pays).
    Order given;
    given.recipe = order_.recipe;
    if (happy && order_.recipe) given.AddTip(LevelOfAngry::Happy);
    const float tip = given.tip;
    WriteRow(gm->Day(), order_.id, order_.recipe, order_.band, mood, order_.seconds, order_.patience,
             std::max(order_.patienceLeft, 0.0f), order_.hazards, tip, order_.fruitUsed);
    open_ = false;
  }
  if (gm->currentOrder && !open_) {
    const Order& o = *gm->currentOrder;
    order_ = Open{.id = o.ID,
                  .running = gm->Order(),
                  .recipe = o.recipe,
                  .band = DayCsv::BandOf(*gm, o.recipe),
                  .patience = o.maximumWaitingTime};
    open_ = true;
    waiting_.erase(o.ID);
  }
  if (open_ && !order_.closed && gm->currentOrder) {
    const Order& o = *gm->currentOrder;
    order_.seconds += Time::deltaTime();
    // The ledger's stock: a purchase or gift counting in on screen does not hide a throw of the same frame.
    if (gm->LedgerFruits() < fruit_) order_.fruitUsed += fruit_ - gm->LedgerFruits();
    const auto* card = dynamic_cast<const OrderUI*>(gm->CardFor(o));
    order_.patienceLeft =
        card ? card->totalTime - card->currentTime : o.maximumWaitingTime - static_cast<float>(order_.seconds);
    order_.hazards = o.hazzards;
    if (gm->currentOrderClosed) {
      order_.closed = true;
      order_.timedOut = order_.patienceLeft <= 0.01f;
    }
  }
  fruit_ = gm->LedgerFruits();

  // Waiting customers: one whose patience ran out before being served is gone from the day's list.
  for (const Order& o : gm->orders) waiting_.try_emplace(o.ID, Waiting{o.recipe, o.maximumWaitingTime});
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    const bool stillWaiting = std::any_of(gm->orders.begin(), gm->orders.end(),
                                          [&](const Order& o) { return o.ID == it->first; });
    if (stillWaiting) {
      ++it;
      continue;
    }
    WriteRow(gm->Day(), it->first, it->second.recipe, DayCsv::BandOf(*gm, it->second.recipe), "NoPay", 0,
             it->second.patience, 0, 0, 0, 0);
    it = waiting_.erase(it);
  }
}

}  // namespace jb
