#pragma once
// How the connectivity service answers: forced online, forced offline, or by really asking the network.
namespace platform {

enum class NetworkMode { Online, Offline, Probe };

}  // namespace platform
