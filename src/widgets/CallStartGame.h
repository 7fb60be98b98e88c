#pragma once
// CallStartGame: the menu's start button. Its StartGame begins the day.

#include "platform/core/Component.h"
#include "session/GameManager.h"

namespace jb {

class CallStartGame : public ComponentOf<CallStartGame> {
 public:
  void StartGame() { GameManager::Instance().StartLevel(); }
};

}  // namespace jb
