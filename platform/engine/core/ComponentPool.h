#pragma once
// Where components live: blocks of like-sized components packed together, apart from the objects,
// transforms and names around them, so a walk over the components of one kind reads dense memory.
#include <cstddef>

namespace engine::detail {

void* AllocateComponent(std::size_t size);
void FreeComponent(void* p, std::size_t size) noexcept;

}  // namespace engine::detail
