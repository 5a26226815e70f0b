// Smoothed outline normals kept per mesh: the record of one mesh's list, and the asset that serves lists
// baked ahead of time and keeps those computed during the run.
#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "engine/render/Mesh.h"

// One mesh's smoothed normals, one per vertex, in vertex order.
struct ListVector3 {
    std::vector<engine::Vec3> data;
    static void Describe(engine::Schema<ListVector3>& s);
};

namespace Quenlo {

class OutlineCache : public engine::DataAsset {
public:
    std::vector<engine::Ref<engine::Mesh>> meshs;
    std::vector<ListVector3> bakeValues;  // parallel to meshs
    bool logMessages = false;

    // The mesh's position in meshs, -1 when absent.
    int CheckIfExitsMesh(const engine::Mesh* mesh) const;
    // The list at that position (empty when out of range).
    std::vector<engine::Vec3> GetBakeValues(int index) const;
    void SetBakeValues(engine::Mesh* mesh, std::vector<engine::Vec3> values);

    static void Describe(engine::Schema<OutlineCache>& s);
};

}  // namespace Quenlo
