/*
 * Checks when a mesh renderer shares a material and when it makes a private copy. Asking for
 * material() puts an instance in the slot and returns it, while sharedMaterial() and
 * drawMaterial() show what the slot holds without that copy. Writing a new texture offset or scale
 * takes the same route as material(), so the shared material keeps its values. The fixture starts
 * with one red shared material in slot 0.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace hantu {
namespace {

class Slots : public ::testing::Test {
 protected:
  Slots() : renderer(world.createObject("Background").addComponent<MeshRenderer>()) {
    shared = std::make_shared<Material>();
    shared->color = Color::red();
    renderer.materials = {shared};
  }
  // Must stay declared before renderer, which is bound to a component inside this world when
  // members are initialised in order.
  World world;
  MeshRenderer& renderer;
  std::shared_ptr<Material> shared;
};

TEST_F(Slots, material_is_an_instance_made_once_and_leaves_the_shared_one_alone) {
  auto inst = renderer.material();
  EXPECT_NE(inst, shared);
  EXPECT_EQ(inst->color, Color::red());
  inst->mainTextureOffset = {0.25f, 0};
  // A second call returns the same instance, so earlier edits to it are kept.
  EXPECT_EQ(renderer.material(), inst);
  EXPECT_EQ(renderer.sharedMaterial(), inst);  // the slot now holds the instance
  EXPECT_EQ(shared->mainTextureOffset, (Vec2{0, 0}));
}

TEST_F(Slots, setting_a_material_replaces_the_instance) {
  auto first = renderer.material();
  auto skin = std::make_shared<Material>();
  renderer.setMaterial(skin);
  EXPECT_EQ(renderer.sharedMaterial(), skin);
  // A material that was set counts as shared, even after an earlier instance existed, so asking
  // for it copies again.
  auto second = renderer.material();
  EXPECT_NE(second, skin);
  EXPECT_NE(second, first);
}

TEST_F(Slots, a_material_written_into_the_list_is_instanced_again_not_changed_in_place) {
  // Scene data and the runner write the list directly, past setMaterial.
  renderer.material();
  auto skin = std::make_shared<Material>();
  renderer.materials[0] = skin;
  auto inst = renderer.material();
  // The renderer must notice that the slot no longer holds its own instance; otherwise the offset
  // written below would land in skin.
  EXPECT_NE(inst, skin);
  renderer.setMainTextureOffset({0.5f, 0});
  EXPECT_EQ(skin->mainTextureOffset, (Vec2{0, 0}));
  EXPECT_EQ(renderer.mainTextureOffset(), (Vec2{0.5f, 0}));
}

TEST_F(Slots, writing_the_offset_it_already_has_makes_no_instance) {
  renderer.setMainTextureOffset({0, 0});
  renderer.setMainTextureScale({1, 1});
  EXPECT_EQ(renderer.sharedMaterial(), shared);
  // One differing component is enough to make the instance; the equal writes above kept the slot
  // shared.
  renderer.setMainTextureScale({2, 1});
  EXPECT_NE(renderer.sharedMaterial(), shared);
  EXPECT_EQ(shared->mainTextureScale, (Vec2{1, 1}));
}

TEST_F(Slots, the_second_slot_grows_the_list_and_draws_its_own_material) {
  auto overlay = std::make_shared<Material>();
  renderer.setMaterialAt(1, overlay);
  EXPECT_EQ(renderer.materialCount(), 2);
  EXPECT_EQ(renderer.drawMaterial(1), overlay);
  EXPECT_EQ(renderer.drawMaterial(0), shared);
  // Writing slot 3 of a two-slot list grows it to four and leaves slot 2 empty.
  renderer.setMaterialAt(3, overlay);
  EXPECT_EQ(renderer.materialCount(), 4);
  // An empty slot draws with the inline colour.
  renderer.color = Color{0, 1, 0, 1};
  EXPECT_EQ(renderer.drawMaterial(2)->color, renderer.color);
}

TEST_F(Slots, a_negative_slot_is_refused_with_a_warning) {
  LogCapture log;
  renderer.setMaterialAt(-1, shared);
  EXPECT_EQ(renderer.materialAt(-1), nullptr);
  // One warning comes from the write and one from the read; the list keeps its single slot.
  EXPECT_EQ(log.count(LogKind::Warning), 2);
  EXPECT_EQ(renderer.materialCount(), 1);
}

TEST_F(Slots, without_materials_the_instance_starts_from_the_inline_colour) {
  auto& plain = world.createObject("Plain").addComponent<MeshRenderer>();
  plain.color = Color{0, 0, 1, 1};
  // An empty list still counts as one slot, the one drawn with the inline colour.
  EXPECT_EQ(plain.materialCount(), 1);
  auto inst = plain.material();
  ASSERT_NE(inst, nullptr);
  EXPECT_EQ(inst->color, plain.color);
}

TEST_F(Slots, a_clone_makes_its_own_instance) {
  auto inst = renderer.material();
  SceneObject& copy = world.clone(renderer.object());
  auto* other = copy.getComponent<MeshRenderer>();
  ASSERT_NE(other, nullptr);
  // The clone starts with the very pointer the original uses, but does not own it as an instance,
  // so its first material() call must copy.
  EXPECT_EQ(other->sharedMaterial(), inst);
  auto otherInst = other->material();
  EXPECT_NE(otherInst, inst);
  otherInst->color = Color::white();
  EXPECT_EQ(inst->color, Color::red());
}

TEST_F(Slots, hiding_keeps_the_component_but_stops_drawing) {
  renderer.setVisible(false);
  EXPECT_FALSE(renderer.isVisible());
  // Visibility and the enabled flag move together.
  EXPECT_FALSE(renderer.enabled());
  renderer.setVisible(true);
  EXPECT_TRUE(renderer.isVisible());
}

}  // namespace
}  // namespace hantu
