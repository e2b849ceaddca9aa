#pragma once
// The answer of the analytics-and-messaging service's dependency check.
namespace platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

// The status's name as the service spells it ("Available", "UnavailableMissing", ...).
const char* DependencyStatusName(DependencyStatus status);

}  // namespace platform
