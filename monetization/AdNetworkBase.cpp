/*
 * Registers the abstract network component; it reflects no fields.
 */
#include "monetization/AdNetworkBase.h"

namespace game {

void AdNetworkBase::Reflect(engine::TypeBuilder<AdNetworkBase>&) {}
ENGINE_REGISTER_COMPONENT(AdNetworkBase);

}  // namespace game
