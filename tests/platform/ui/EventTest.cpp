// Event<Args...>: listeners in order, and changes to the list while it is being called.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Event.h"

namespace jb {
namespace {

TEST(EventTest, ListenersRunInOrderAndMayChangeTheListWhileCalled) {
  Event<int> changed;
  std::vector<std::string> calls;
  // The first listener captures this by reference because the id is known only after the second
  // listener is added, which happens later.
  Event<int>::ListenerId second = 0;
  changed.AddListener([&](int v) {
    calls.push_back("first " + std::to_string(v));
    changed.RemoveListener(second);  // takes effect from the next call on
    changed.AddListener([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = changed.AddListener([&](int v) { calls.push_back("second " + std::to_string(v)); });
  EXPECT_EQ(changed.AddListener(nullptr), 0u) << "an empty listener is not added";

  changed.Invoke(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1"}));
  calls.clear();
  // The first listener adds another late one on each call, so this call runs the one added during
  // Invoke(1), while the one added now waits. Removing the same id again changes nothing.
  changed.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));

  changed.RemoveAllListeners();
  calls.clear();
  changed.Invoke(3);
  EXPECT_TRUE(calls.empty());
}

TEST(EventTest, ACopyStartsWithoutTheOriginalsListeners) {
  Event<> original;
  int calls = 0;
  original.AddListener([&] { ++calls; });
  Event<> copy = original;
  copy.Invoke();
  EXPECT_EQ(calls, 0);
  // The original must still hold its listener after being copied, so the shared counter goes from
  // 0 to 1 only here.
  original.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace jb
