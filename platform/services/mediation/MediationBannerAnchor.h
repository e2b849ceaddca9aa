#pragma once
// Where the mediation SDK anchors a banner loaded without a position.
namespace platform {

enum class MediationBannerAnchor { Top, Bottom, Center };

}  // namespace platform
