#include "app/DayReport.h"

#include "app/Autoplay.h"
#include "app/DayEnd.h"
#include "app/Program.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "session/GameManager.h"

namespace jb {

void DayReport::NoteFrame(Scene& scene) {
  if (!session_) {
    session_ = scene.FindObjectOfType<GameManager>();
    if (session_ && traceSaves_) session_->onProgressSaved.AddListener([this] { PrintSaved(); });
  }
  const GameManager* gm = session_.get();
  if (!gm) return;
  if (!sawMoney_ || gm->Money() < lowestMoney_) lowestMoney_ = gm->Money();
  sawMoney_ = true;
}

void DayReport::DayEnded(const GameManager& gm) {
  if (gm.Replaying())
    ++replays_;
  else
    ++daysEnded_;
  served_ += gm.happyClients + gm.regularClients;
  happy_ += gm.happyClients;
  normal_ += gm.regularClients;
  std::fprintf(out_, "day=%d orders=%d happy=%d normal=%d rating=%.2f earnings=%.2f money=%.2f fruit=%d step=%d%s\n",
               gm.Day(), gm.levelOrderCount, gm.happyClients, gm.regularClients,
               static_cast<double>(DayEnd::Rating(gm)), static_cast<double>(gm.LevelEarnings()),
               static_cast<double>(gm.Money()), gm.FruitAmmount(), gm.TutorialStep(), gm.Replaying() ? " replay=1" : "");
  std::fflush(out_);
}

void DayReport::PrintSaved() const {
  std::fprintf(out_, "saved: day=%d money=%.2f fruit=%d step=%d\n", Prefs::GetInt("Day"),
               static_cast<double>(Prefs::GetFloat("Money")), Prefs::GetInt("FruitAmmount"),
               Prefs::GetInt("TutorialStep"));
  std::fflush(out_);
}

void DayReport::PrintSummary(Scene& scene, const Autoplay* player, int sittings) const {
  const GameManager* gm = scene.FindObjectOfType<GameManager>();
  std::fprintf(out_, "summary: days=%lld served=%lld happy=%lld normal=%lld money=%.2f fruit=%d",
               static_cast<long long>(daysEnded_), static_cast<long long>(served_), static_cast<long long>(happy_),
               static_cast<long long>(normal_), gm ? static_cast<double>(gm->Money()) : 0.0,
               gm ? gm->FruitAmmount() : 0);
  if (player) {
    const AutoplayStats& s = player->stats();
    std::fprintf(out_, " bought=%lld gifts=%lld videos=%lld adverts=%lld", static_cast<long long>(s.bought),
                 static_cast<long long>(s.gifts), static_cast<long long>(s.videos),
                 static_cast<long long>(s.adverts));
  }
  std::fprintf(out_, " lowest_money=%.2f sittings=%d", static_cast<double>(sawMoney_ ? lowestMoney_ : 0.0f),
               sittings);
  // Only a run that played days again says so: the summary of an ordinary run reads as it always has.
  if (replays_ > 0) std::fprintf(out_, " replays=%lld", static_cast<long long>(replays_));
  std::fprintf(out_, "\n");
  std::fflush(out_);
}

void DayReport::AfterFrame(Program& program) { NoteFrame(program.scene()); }

void DayReport::OnDayEnded(Program& program, const GameManager& gm) {
  DayEnded(gm);
  if (finished()) program.Stop();
}

void DayReport::OnSitting(Program& program) {
  std::fprintf(out_, "sitting=%d stored_day=%d money=%.2f fruit=%d\n", program.sittings(), Prefs::GetInt("Day"),
               static_cast<double>(Prefs::GetFloat("Money")), Prefs::GetInt("FruitAmmount"));
  std::fflush(out_);
}

void DayReport::OnFinish(Program& program) { PrintSummary(program.scene(), player_, program.sittings()); }

}  // namespace jb
