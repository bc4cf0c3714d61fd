#include <gtest/gtest.h>

#include "engine/look/Mesh.h"

namespace {

// The renderer keys its GPU copies by a mesh's id: a copy, or a mesh assigned new contents, that kept
// an id would be drawn with another mesh's triangles.
TEST(MeshIdTest, ACopiedOrAssignedMeshHasAnIdOfItsOwn) {
    engine::Mesh source;
    source.positions = {{0, 0, 0}};
    const engine::Mesh copy = source;
    EXPECT_NE(copy.id.Value(), source.id.Value());

    engine::Mesh assigned;
    const std::uint64_t before = assigned.id.Value();
    assigned = source;
    EXPECT_NE(assigned.id.Value(), source.id.Value());
    EXPECT_NE(assigned.id.Value(), before);
    EXPECT_EQ(assigned.positions.size(), 1u);
}

}  // namespace
