#pragma once
// Bake parameters. Lengths are world units unless marked as cells.
namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float cellSize = 0.2f;        // The radius is eroded in whole cells, so clearance rounds up to this.
    float cellHeight = 0.1f;

    // Cells per tile side. 0 picks a single tile when the world fits in kAutoSingleTileCells, else
    // tiles of kAutoTileCells (a single tile holds at most 65535 vertices).
    int tileSize = 0;
    static constexpr int kAutoSingleTileCells = 512;
    static constexpr int kAutoTileCells = 256;

    float minRegionArea = 2.0f;     // square units; smaller isolated islands are dropped
    float mergeRegionArea = 16.0f;  // square units; smaller regions merge into neighbours when they can
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;          // cells
    float detailSampleDistance = 6.0f;  // cells; 0 keeps only the polygon mesh heights
    float detailSampleMaxError = 1.0f;  // cells
};

}  // namespace engine
