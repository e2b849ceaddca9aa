/*
 * Passes the button's press on to AdsManager, which opens the policy page; with no manager the
 * press does nothing.
 */
#include "monetization/PrivacyPolicyBtn.h"

#include "monetization/AdsManager.h"

namespace game {

using namespace engine;

void PrivacyPolicyBtn::Reflect(TypeBuilder<PrivacyPolicyBtn>& t) {
    t.Method("VisitWebsite", &PrivacyPolicyBtn::VisitWebsite);
}
ENGINE_REGISTER_COMPONENT(PrivacyPolicyBtn);

void PrivacyPolicyBtn::VisitWebsite() {
    if (AdsManager* manager = AdsManager::Instance()) manager->VisitPrivacyPolicy();
}

}  // namespace game
