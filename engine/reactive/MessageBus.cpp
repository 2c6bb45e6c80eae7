/*
 * The first call builds the bus; later calls return the same one.
 */
#include "engine/reactive/MessageBus.h"

namespace Tavoro {

MessageBus& MessageBus::Default() {
  static MessageBus bus;
  return bus;
}

}  // namespace Tavoro
