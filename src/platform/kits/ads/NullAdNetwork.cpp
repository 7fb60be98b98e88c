/*
 * Hands out one static network, built when Shared is first called.
 */
#include "platform/kits/ads/NullAdNetwork.h"

namespace jb {

NullAdNetwork& NullAdNetwork::Shared() {
  static NullAdNetwork network;
  return network;
}

}  // namespace jb
