#pragma once
// How many single-character edits turn one text into another, for "did you mean" hints.
#include <cstddef>
#include <string>

namespace app {

std::size_t EditDistance(const std::string& a, const std::string& b);

}  // namespace app
