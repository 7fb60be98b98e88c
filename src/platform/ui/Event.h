#pragma once
// Event<Args...>: a list of listeners called in the order they were added (a slider's onValueChanged,
// a toggle's onValueChanged, a click).
//
// A listener may add or remove listeners while the event is being invoked: the call in progress goes on
// with the listeners it started with, so no listener is skipped or called twice.
// A copy starts with no listeners: a listener captures what it was added for, and a cloned component (a
// template's copy) is another object, so calling the original's listeners from it would reach the wrong one.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace jb {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint64_t;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) {
    listeners_.clear();
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  // Returns an id for RemoveListener; an empty function is ignored and gets id 0.
  ListenerId AddListener(Listener listener) {
    if (!listener) return 0;
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  // Calls every listener with the arguments.
  void Invoke(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) e.call(args...);
  }

 private:
  struct Entry {
    ListenerId id;
    Listener call;
  };
  std::vector<Entry> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace jb
