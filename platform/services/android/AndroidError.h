#pragma once
// A failure inside the Android bridge (a missing class, a refused call).
#include <stdexcept>
#include <string>

namespace platform {

class AndroidError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace platform
