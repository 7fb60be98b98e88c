/*
 * Numbers renderers from one shared atomic counter; a copy draws a fresh number instead of taking
 * its original's.
 */
#include "platform/render/Renderer.h"

#include <atomic>

namespace jb {
namespace {
std::atomic<uint64_t> gNextCreation{1};
}

Renderer::Renderer() : creationIndex_(gNextCreation++) {}
Renderer::Renderer(const Renderer& other)
    : Component(other), sortingLayer(other.sortingLayer), sortingOrder(other.sortingOrder),
      creationIndex_(gNextCreation++) {}

}  // namespace jb
