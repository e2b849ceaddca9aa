#pragma once
// Navigation areas: area index i (0..kMaxAreas-1) is bit (1 << i) of
// an area mask. Detour keeps the index as the polygon's area and the bit as its flags; Detour's flags are
// 16 bits wide, so we have 16 areas (Build rejects the rest).
namespace engine::NavMeshAreas {

inline constexpr int Walkable = 0;
inline constexpr int NotWalkable = 1;  // Built-in meaning kept: geometry tagged with it never becomes mesh.
inline constexpr int Jump = 2;
inline constexpr int AllAreas = -1;
inline constexpr int kMaxAreas = 16;

constexpr int MaskOf(int area) { return 1 << area; }

}  // namespace engine::NavMeshAreas
