/*
 * Checks how the camera maps between world, screen and clip space, how rays and spheres find box
 * colliders, and how primitive meshes are built, joined and drawn. Most tests share a headless
 * engine with one tagged camera looking down at the origin; they place boxes in its scene and ask
 * the static Physics queries about them. Expected pixels assume the device's 1080 by 1920 screen
 * unless a test sets another size. Several tests compare two routes to one answer, such as a
 * projected point and the ray cast back through it. The parameterised suites run one body over a
 * table of cases, and the tests of bare meshes need no engine.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/physics.h"
#include "platform/physics_raycaster.h"

namespace liftload {
namespace {

// The tolerance applies to each component by itself, not to the distance between the points. A
// mismatch is reported by component and doesn't stop the test.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A stage-like view: the camera above and behind the floor, looking down at it.
class CameraPhysicsTest : public ::testing::Test {
 protected:
  CameraPhysicsTest() {
    cameraObject.tag = "MainCamera";
    cameraObject.transform().localPosition = {0, 12, -14};
    // LookAt must follow the position, since the direction to the origin depends on where the
    // camera stands.
    cameraObject.transform().LookAt({0, 0, 0});
  }

  // The size is in the object's own space, so a rotation or scale set on the returned box's
  // transform later turns or stretches it as well.
  BoxCollider& AddBox(const std::string& name, const glm::vec3& position, int layer,
                      const glm::vec3& size = glm::vec3(1.0f)) {
    GameObject& object = engine.scene().CreateObject(name);
    object.layer = layer;
    object.transform().localPosition = position;
    return object.AddComponent<BoxCollider>(size);
  }

  // The order of these members matters, as they are initialised from top to bottom: the engine
  // needs the device, the camera object needs the engine's scene, and the camera needs its object.
  // Destruction runs the other way, so the device outlives the engine that refers to it.
  HeadlessDevice device;
  Engine engine{device};
  GameObject& cameraObject = engine.scene().CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
};

TEST_F(CameraPhysicsTest, MainIsTheCameraTaggedMainCamera) {
  GameObject& ui = engine.scene().CreateObject("UI Camera");
  ui.tag = "UICamera";
  ui.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &camera);
  // The UI camera is still active here, so a null result shows that main() doesn't fall back on a
  // camera with another tag.
  cameraObject.SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraPhysicsTest, ScreenPointsAreTopLeftPixelsWithDepthAlongTheView) {
  glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 0});
  // The origin lies straight ahead, so it falls on the middle of the screen, and its depth along
  // the view equals its plain distance, sqrt(12 * 12 + 14 * 14), about 18.44.
  ExpectNear(centre, {540, 960, glm::length(glm::vec3(0, 12, -14))});
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, 3}).y, 960.0f) << "farther up the floor is higher";
  EXPECT_GT(camera.WorldToScreenPoint({2, 0, 0}).x, 540.0f) << "+x is to the right";
}

// The share of the screen's height agrees with the pixels WorldToScreenPoint gives for the top
// and the foot of an upright stick straight ahead.
TEST_F(CameraPhysicsTest, ScreenHeightFractionMatchesProjectedPixels) {
  glm::vec3 forward = cameraObject.transform().forward();
  // The stick stands along the camera's own up, not the world's, so that both its ends are at the
  // same depth; otherwise perspective would shrink them differently and the fraction for one depth
  // wouldn't fit.
  glm::vec3 up = cameraObject.transform().rotation() * glm::vec3(0, 1, 0);
  for (float depth : {2.0f, 10.0f, 40.0f}) {
    glm::vec3 foot = cameraObject.transform().position() + forward * depth;
    // Screen y grows downwards, so the foot has the larger y and the difference is positive.
    float pixels = camera.WorldToScreenPoint(foot).y - camera.WorldToScreenPoint(foot + up).y;
    EXPECT_NEAR(camera.ScreenHeightFraction(1.0f, depth), pixels / 1920.0f, 1e-4f) << depth;
  }
  // Nearer than the near plane counts as at it; an orthographic camera ignores the distance.
  EXPECT_FLOAT_EQ(camera.ScreenHeightFraction(1.0f, 0.0f),
                  camera.ScreenHeightFraction(1.0f, camera.nearClipPlane));
  // Here orthographicSize is half the height of the view, so an object 2 units tall takes 2 / (2 *
  // orthographicSize) of it, whatever the distance of 50.
  camera.orthographic = true;
  EXPECT_FLOAT_EQ(camera.ScreenHeightFraction(2.0f, 50.0f),
                  2.0f / (2.0f * camera.orthographicSize));
}

TEST_F(CameraPhysicsTest, ScreenSizeFollowsTheDevice) {
  // No frame is run after the change, so the camera must take the size from the device when asked.
  // The centre moves to half of 720 by 1280 while the depth stays as it was.
  device.SetScreenSize({720, 1280});
  ExpectNear(camera.WorldToScreenPoint({0, 0, 0}), {360, 640, glm::length(glm::vec3(0, 12, -14))});
  EXPECT_FLOAT_EQ(camera.aspect(), 720.0f / 1280.0f);
}

// A phone taller than 9:16 shows the same picture at the same size, with more of the world
// above and below it; a wider screen keeps the vertical view and sees more at the sides.
TEST_F(CameraPhysicsTest, ATallerScreenKeepsThePicturesWidthAndAddsRoomAboveAndBelow) {
  // One point on the view's axis and two away from it, at different depths, so that a change of
  // scale would show and not only a shift.
  const std::vector<glm::vec3> points{glm::vec3(0, 0, 0), glm::vec3(-3, 0.3f, -2),
                                      glm::vec3(4, 5, 6)};
  std::vector<glm::vec3> framed;
  for (const glm::vec3& world : points) {
    framed.push_back(camera.WorldToScreenPoint(world));
  }
  // The height in pixels of one unit at depth 10, kept to compare with the taller screen.
  const float framedHeight = camera.ScreenHeightFraction(1.0f, 10.0f) * 1920.0f;
  device.SetScreenSize({1080, 2340});  // 9:19.5: 210 pixels more above and below
  // At a width of 1080 a 9:16 picture is 1920 high. The screen has 2340, so the elongation is 2340
  // / 1920 = 1.21875, and the spare 420 pixels are split into 210 above and 210 below.
  EXPECT_NEAR(camera.Elongation(), 2340.0f / 1920.0f, 1e-5f);
  for (size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 at = camera.WorldToScreenPoint(points[i]);
    ExpectNear(at, framed[i] + glm::vec3(0, 210, 0), 0.01f);
    ExpectNear(camera.ScreenToWorldPoint(at), points[i]);
    // The matrices used for drawing must agree with the reported points. Dividing by w gives -1 to
    // 1 on each axis, which is mapped to pixels; y is subtracted because clip space points up and
    // screen pixels count down.
    glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(points[i], 1);
    EXPECT_NEAR((1.0f + clip.x / clip.w) * 0.5f * 1080.0f, framed[i].x, 0.01f);
    EXPECT_NEAR((1.0f - clip.y / clip.w) * 0.5f * 2340.0f, framed[i].y + 210.0f, 0.01f);
  }
  // The fraction itself gets smaller on the taller screen; multiplied by the new height it must
  // give the same number of pixels as before.
  EXPECT_NEAR(camera.ScreenHeightFraction(1.0f, 10.0f) * 2340.0f, framedHeight, 0.01f);

  device.SetScreenSize({1440, 1920});  // wider: the same heights, more at the sides
  // 1440 / 1920 = 0.75 is wider than 9:16 = 0.5625, so nothing is stretched: the elongation stops
  // at 1 and doesn't go below it.
  EXPECT_FLOAT_EQ(camera.Elongation(), 1.0f);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_NEAR(camera.WorldToScreenPoint(points[i]).y, framed[i].y, 0.01f);
  }
  // With a framing aspect of zero the same tall screen that gave 1.21875 above must give 1.
  camera.framingAspect = 0.0f;  // a camera that keeps its vertical view on every screen
  device.SetScreenSize({1080, 2340});
  EXPECT_FLOAT_EQ(camera.Elongation(), 1.0f);
}

TEST_F(CameraPhysicsTest, ScreenToWorldUndoesWorldToScreen) {
  for (const glm::vec3& world :
       {glm::vec3(0, 0, 0), glm::vec3(-3, 0.3f, -2), glm::vec3(4, 5, 6), glm::vec3(-6, 1, 9)}) {
    // The z that WorldToScreenPoint returns is the depth along the view; without it a pixel would
    // stand for a whole ray and couldn't be turned back into one point.
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world);
  }
}

TEST_F(CameraPhysicsTest, ATopInsetMovesThePictureDownAtTheSameSize) {
  const std::vector<glm::vec3> points{glm::vec3(0, 0, 0), glm::vec3(-3, 0.3f, -2),
                                      glm::vec3(4, 5, 6)};
  std::vector<glm::vec3> before;
  for (const glm::vec3& world : points) {
    before.push_back(camera.WorldToScreenPoint(world));
  }
  camera.topInset = 0.1f;  // 192 of the screen's 1920 pixels
  for (size_t i = 0; i < points.size(); ++i) {
    ExpectNear(camera.WorldToScreenPoint(points[i]), before[i] + glm::vec3(0, 192, 0));
    ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(points[i])), points[i]);
    // What the renderer draws lands where the points are reported.
    glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(points[i], 1);
    // The inset is a shift within the projection itself, so the clip y must carry the same 192
    // pixels as the reported point.
    EXPECT_NEAR((1.0f - clip.y / clip.w) * 0.5f * 1920.0f, before[i].y + 192.0f, 0.05f);
  }
  // A ray through a moved point still finds what is drawn there.
  const Ray ray = camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(points[1])));
  const glm::vec3 toPoint = glm::normalize(points[1] - ray.origin);
  // Both vectors have length 1, so the dot product is the cosine of the angle between them;
  // 0.99999 allows about a quarter of a degree.
  EXPECT_GT(glm::dot(ray.direction, toPoint), 0.99999f);
}

TEST_F(CameraPhysicsTest, MatricesMapToOpenGlClipSpace) {
  // A point straight ahead on the near plane must have a depth of -1 after the division by w, and
  // one on the far plane below a depth of 1.
  glm::vec4 nearCentre =
      camera.ProjectionMatrix() * camera.ViewMatrix() *
      glm::vec4(cameraObject.transform().TransformPoint({0, 0, camera.nearClipPlane}), 1);
  EXPECT_NEAR(nearCentre.z / nearCentre.w, -1.0f, 1e-3f);
  glm::vec4 farCentre =
      camera.ProjectionMatrix() * camera.ViewMatrix() *
      glm::vec4(cameraObject.transform().TransformPoint({0, 0, camera.farClipPlane}), 1);
  EXPECT_NEAR(farCentre.z / farCentre.w, 1.0f, 1e-3f);
}

// Boxes about the floor, some turned and scaled; the point aimed at is on the face seen by the
// camera.
struct AimCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold only characters
  // that GoogleTest accepts there.
  const char* name;
  glm::vec3 position;
  glm::vec3 euler;
  glm::vec3 scale;
};

// WithParamInterface adds GetParam() to the existing fixture, so each case starts with a fresh
// engine, scene and camera.
class RayThroughProjectionTest : public CameraPhysicsTest,
                                 public ::testing::WithParamInterface<AimCase> {};

TEST_P(RayThroughProjectionTest, HitsTheColliderAtTheProjectedPoint) {
  BoxCollider& box = AddBox("box", GetParam().position, Layers::Elevator);
  box.transform().localRotation = QuatFromEuler(GetParam().euler);
  // The turn and scale are set after the collider was made, so the queries must use the transform
  // as it is now. In the box's own space the top face stays at y = 0.5: for "Stretched" the scale
  // of 0.5 puts the target at (-2, 0.25, 1) in the world.
  box.transform().localScale = GetParam().scale;
  // The centre of the box's top face, which the camera above sees.
  glm::vec3 target = box.transform().TransformPoint({0, 0.5f, 0});
  Ray ray = camera.ScreenPointToRay(glm::vec2(camera.WorldToScreenPoint(target)));
  RaycastHit hit;
  // Asserted, because the checks below read the hit, which means nothing after a miss.
  ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, Layers::Mask(Layers::Elevator)));
  EXPECT_EQ(hit.collider, &box);
  EXPECT_EQ(hit.gameObject, &box.gameObject());
  ExpectNear(hit.point, target);
  EXPECT_NEAR(hit.distance, glm::length(target - ray.origin), 1e-3f);
  // The normal is in world space and has length 1, so it follows the box's turn but not its scale.
  ExpectNear(hit.normal, box.transform().up());
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RayThroughProjectionTest,
    ::testing::Values(AimCase{"Centre", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                      AimCase{"FarLeft", {-4, 0.5f, 6}, {0, 0, 0}, {1, 1, 1}},
                      AimCase{"Turned", {3, 0, -2}, {0, 45, 0}, {1, 1, 1}},
                      AimCase{"Tilted", {1, 1, 2}, {10, 30, 5}, {1, 1, 1}},
                      AimCase{"Stretched", {-2, 0, 1}, {0, 0, 0}, {3, 0.5f, 2}}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

TEST_F(CameraPhysicsTest, RaycastFindsTheClosestColliderOfTheMask) {
  // Both boxes lie on the ray, with their front faces at z = -3.5 and z = 2.5. From z = -10 that
  // makes distances of 6.5 and 12.5.
  BoxCollider& nearBox = AddBox("near", {0, 0, -3}, Layers::Default);
  BoxCollider& farBox = AddBox("far", {0, 0, 3}, Layers::Floor);
  Ray ray{{0, 0.2f, -10}, {0, 0, 1}};
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider, &nearBox);
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  ExpectNear(hit.normal, {0, 0, -1});
  // The near box is still in the way, but its layer isn't in the mask, so the ray must pass
  // through it to the far one.
  ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, Layers::Mask(Layers::Floor)));
  EXPECT_EQ(hit.collider, &farBox);
  // The far box's face is at 12.5, just past the limit of 12.
  EXPECT_FALSE(Physics::Raycast(ray, hit, 12.0f, Layers::Mask(Layers::Floor)))
      << "beyond the maximum distance";
  EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::Infinity, Layers::Mask(Layers::Elevator)));
}

// Ways a collider can be out of the queries.
struct OffCase {
  const char* name;
  // Plain function pointers, which the lambdas in the table can convert to because they capture
  // nothing.
  void (*switchOff)(BoxCollider& box);
  void (*switchOn)(BoxCollider& box);
};

class ColliderOffTest : public CameraPhysicsTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(ColliderOffTest, IsNeitherHitNorOverlappedUntilBackOn) {
  BoxCollider& box = AddBox("box", {0, 0, 0}, Layers::Elevator);
  Ray ray{{0, 0, -5}, {0, 0, 1}};
  RaycastHit hit;
  GetParam().switchOff(box);
  EXPECT_FALSE(Physics::Raycast(ray, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
  GetParam().switchOn(box);
  // The same ray and sphere now find the box, which shows that the misses above came from the
  // switch and not from a bad aim.
  EXPECT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f).size(), 1u);
}

// One case turns off the component alone, the other the whole object that carries it.
INSTANTIATE_TEST_SUITE_P(
    Switches, ColliderOffTest,
    ::testing::Values(OffCase{"Disabled", [](BoxCollider& b) { b.SetEnabled(false); },
                              [](BoxCollider& b) { b.SetEnabled(true); }},
                      OffCase{"ObjectHidden",
                              [](BoxCollider& b) { b.gameObject().SetActive(false); },
                              [](BoxCollider& b) { b.gameObject().SetActive(true); }}),
    [](const ::testing::TestParamInfo<OffCase>& info) { return std::string(info.param.name); });

TEST_F(CameraPhysicsTest, DestroyedColliderIsGoneFromQueries) {
  BoxCollider& box = AddBox("box", {0, 0, 0}, Layers::Elevator);
  // No frame is run after this, so the collider must leave the queries at once and not at the end
  // of a frame. The reference to the box isn't used again.
  engine.scene().Destroy(&box.gameObject());
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, hit));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
}

TEST_F(CameraPhysicsTest, RayStartingInsideABoxDoesNotHitIt) {
  AddBox("room", {0, 0, 0}, Layers::Default, {10, 10, 10});
  RaycastHit hit;
  // The ray starts at the centre and would leave through the wall 5 units ahead; faces met from
  // inside don't count as hits.
  EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
}

TEST_F(CameraPhysicsTest, OverlapSphereKeepsToTheMaskInCreationOrder) {
  // The one named second is created first, so the expected order can't come from names or from
  // position.
  BoxCollider& second = AddBox("elevator-b", {0.8f, 0, 0}, Layers::Elevator);
  BoxCollider& floor = AddBox("floor", {0, -0.5f, 0}, Layers::Floor, {20, 1, 20});
  BoxCollider& first = AddBox("elevator-a", {-0.8f, 0, 0}, Layers::Elevator);
  AddBox("far-elevator", {5, 0, 0}, Layers::Elevator);
  // The sphere reaches 0.5 from (0, 0.3, 0). The faces of the two near elevators are 0.3 away, the
  // floor's top 0.3 below, and the far elevator's face 4.5 away.
  std::vector<BoxCollider*> elevators =
      Physics::OverlapSphere({0, 0.3f, 0}, 0.5f, Layers::Mask(Layers::Elevator));
  EXPECT_EQ(elevators, (std::vector<BoxCollider*>{&second, &first}));
  std::vector<BoxCollider*> all = Physics::OverlapSphere({0, 0.3f, 0}, 0.5f);
  EXPECT_EQ(all, (std::vector<BoxCollider*>{&second, &floor, &first}));
}

struct TouchCase {
  const char* name;
  glm::vec3 centre;
  float radius;
  bool touches;
};

class OverlapTouchTest : public CameraPhysicsTest,
                         public ::testing::WithParamInterface<TouchCase> {};

// A unit box turned 45° about y: its corners reach sqrt(0.5) from the centre along x.
TEST_P(OverlapTouchTest, OrientedBoxAgainstSphere) {
  BoxCollider& box = AddBox("box", {0, 0, 0}, Layers::Elevator);
  box.transform().localRotation = QuatFromEuler({0, 45, 0});
  // The box is the only collider in the scene, so any result at all means that it touches.
  EXPECT_EQ(!Physics::OverlapSphere(GetParam().centre, GetParam().radius).empty(),
            GetParam().touches);
}

// The corner is at x = 0.707 and the sphere 0.3 beyond it, so a radius of 0.25 falls short and
// 0.35 reaches. (0.45, 0, 0.45) would be inside an unturned box, but it is about 0.636 out along
// the turned box's face normal, where the face is at 0.5; the gap of 0.136 is more than 0.05.
// Above the top face the gap is 0.3, between 0.29 and 0.31.
INSTANTIATE_TEST_SUITE_P(
    Spheres, OverlapTouchTest,
    ::testing::Values(TouchCase{"Inside", {0, 0, 0}, 0.1f, true},
                      TouchCase{"BeyondTheCorner", {0.707f + 0.3f, 0, 0}, 0.25f, false},
                      TouchCase{"ReachingTheCorner", {0.707f + 0.3f, 0, 0}, 0.35f, true},
                      TouchCase{"WhereAnUnturnedBoxWouldBe", {0.45f, 0, 0.45f}, 0.05f, false},
                      TouchCase{"Above", {0, 0.8f, 0}, 0.29f, false},
                      TouchCase{"JustAbove", {0, 0.8f, 0}, 0.31f, true}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

TEST_F(CameraPhysicsTest, PhysicsRaycasterPicksTheObjectUnderThePointerWhileEnabled) {
  PhysicsRaycaster& picker = cameraObject.AddComponent<PhysicsRaycaster>();
  BoxCollider& box = AddBox("character", {2, 0.5f, 1}, Layers::Character);
  glm::vec2 onBox = glm::vec2(camera.WorldToScreenPoint(box.transform().position()));
  // The picker gets a pixel without depth and returns the object that owns the collider, or null
  // when it finds none.
  EXPECT_EQ(picker.RaycastPointer(onBox), &box.gameObject());
  EXPECT_EQ(picker.RaycastPointer({5, 5}), nullptr);
  picker.SetEnabled(false);
  EXPECT_FALSE(picker.RaycasterEnabled());
  EXPECT_EQ(picker.RaycastPointer(onBox), nullptr);
  picker.SetEnabled(true);
  // Enabled again, but the box is on the Character layer, so a mask with only the floor must miss
  // it.
  picker.eventMask = Layers::Mask(Layers::Floor);
  EXPECT_EQ(picker.RaycastPointer(onBox), nullptr);
}

TEST_F(CameraPhysicsTest, OrthographicCameraCastsParallelRays) {
  camera.orthographic = true;
  camera.orthographicSize = 8.0f;
  // Opposite corners of the screen: a perspective camera would send these two rays apart, while
  // here both must run along the view.
  Ray left = camera.ScreenPointToRay({0, 0});
  Ray right = camera.ScreenPointToRay({1080, 1920});
  ExpectNear(left.direction, cameraObject.transform().forward());
  ExpectNear(right.direction, cameraObject.transform().forward());
  glm::vec3 world{1, 2, 3};
  ExpectNear(camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), world);
}

// Primitive meshes: sizes as asked, every face wound outwards.
struct ShapeCase {
  const char* name;
  // A function, so that the mesh is built inside the running test.
  Mesh (*build)();
  glm::vec3 size;
};

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShapeTest, BoundsMatchTheSizeAndFacesPointOut) {
  Mesh mesh = GetParam().build();
  ExpectNear(mesh.bounds().size(), GetParam().size);
  ExpectNear(mesh.bounds().center, {0, 0, 0});
  // Asserted, because the loop below would pass without checking anything on a mesh with no
  // triangles.
  ASSERT_GT(mesh.triangleCount(), 0);
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3& a = mesh.positions[mesh.indices[i]];
    const glm::vec3& b = mesh.positions[mesh.indices[i + 1]];
    const glm::vec3& c = mesh.positions[mesh.indices[i + 2]];
    // The cross product points to the side from which a, b, c run counter-clockwise. The sum of
    // the corners is three times the triangle's centre, which is enough as only the sign counts; a
    // triangle with no area gives 0 and fails.
    glm::vec3 face = glm::cross(b - a, c - a);
    // Convex shapes round the origin: out is away from it.
    EXPECT_GT(glm::dot(face, a + b + c), 0.0f) << "triangle " << i / 3;
  }
}

// Radii count twice in the expected size: a cylinder of radius 0.5 is 1 wide. The capsule's 1.6 is
// its whole height with both caps, and the rounding of the box takes nothing from its size and
// adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshShapeTest,
    ::testing::Values(
        ShapeCase{"Box",
                  [] {
                    return Mesh::Box({2, 1, 3});
                  },
                  {2, 1, 3}},
        ShapeCase{"Cylinder", [] { return Mesh::Cylinder(0.5f, 2.0f, 16); }, {1, 2, 1}},
        ShapeCase{"Sphere", [] { return Mesh::Sphere(0.5f, 16, 8); }, {1, 1, 1}},
        ShapeCase{"Capsule", [] { return Mesh::Capsule(0.3f, 1.6f, 12, 8); }, {0.6f, 1.6f, 0.6f}},
        ShapeCase{"RoundedBox",
                  [] {
                    return Mesh::RoundedBox({2, 1, 1}, 0.1f);
                  },
                  {2, 1, 1}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(Mesh, PlaneFacesUp) {
  Mesh plane = Mesh::Plane({4, 2});
  // The two sizes run along x and z; the plane has no thickness.
  ExpectNear(plane.bounds().size(), {4, 0, 2});
  for (size_t i = 0; i < plane.indices.size(); i += 3) {
    glm::vec3 a = plane.positions[plane.indices[i]];
    glm::vec3 face = glm::cross(plane.positions[plane.indices[i + 1]] - a,
                                plane.positions[plane.indices[i + 2]] - a);
    EXPECT_GT(face.y, 0.0f);
  }
}

TEST(Mesh, PaintingOnePartLeavesEarlierPartsWhite) {
  Mesh model;
  model.Append(Mesh::Box({1, 1, 1}), glm::mat4(1.0f));
  model.Append(Mesh::Box({1, 1, 1}), glm::mat4(1.0f), {0, 0, 1, 1});
  // One colour for each vertex, also for the first part, which was added before any paint was
  // given. The assertion must come before front() and back() are read.
  ASSERT_EQ(model.colors.size(), model.positions.size());
  EXPECT_EQ(model.colors.front(), glm::vec4(1.0f));
  EXPECT_EQ(model.colors.back(), glm::vec4(0, 0, 1, 1));
}

TEST(Mesh, AppendedPartsArePlacedPaintedAndKeepFacingOut) {
  Mesh model;
  model.Append(Mesh::Box({1, 1, 1}), glm::mat4(1.0f), {1, 0, 0, 1});
  // The scale acts first and the shift second, so the sphere is mirrored about its own centre and
  // then raised by 2. Mirroring reverses the winding, so Append has to turn the triangles round
  // again.
  glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {0, 2, 0}), {-1, 1, 1});
  model.Append(Mesh::Sphere(0.5f), mirrored);
  ExpectNear(model.bounds().min(), {-0.5f, -0.5f, -0.5f});
  // The box ends at 0.5 and the sphere's top is at 2 + 0.5 = 2.5.
  ExpectNear(model.bounds().max(), {0.5f, 2.5f, 0.5f});
  ASSERT_EQ(model.colors.size(), model.positions.size());
  EXPECT_EQ(model.colors.front(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(model.colors.back(), glm::vec4(1.0f)) << "an unpainted part stays white";
  // The mirrored sphere still faces out from its own centre.
  size_t firstSphereIndex = 36;
  // Starts past the box, whose 12 triangles take the first 36 indices, since its faces don't point
  // away from the sphere's centre.
  for (size_t i = firstSphereIndex; i < model.indices.size(); i += 3) {
    glm::vec3 a = model.positions[model.indices[i]];
    glm::vec3 face = glm::cross(model.positions[model.indices[i + 1]] - a,
                                model.positions[model.indices[i + 2]] - a);
    EXPECT_GT(glm::dot(face, a - glm::vec3(0, 2, 0)), 0.0f);
  }
}

TEST_F(CameraPhysicsTest, RendererBoundsFollowTheObjectsPlacementAndScale) {
  GameObject& elevator = engine.scene().CreateObject("Elevator");
  elevator.transform().localPosition = {3, 0, 5};
  elevator.transform().localScale = {1.5f, 1, 1};
  GameObject& body = engine.scene().CreateObject("Body", &elevator);
  body.transform().localRotation = QuatFromEuler({0, 90, 0});
  auto& renderer = body.AddComponent<MeshRenderer>(std::make_shared<Mesh>(Mesh::Box({2, 3, 4})));
  Bounds bounds = renderer.bounds();
  ExpectNear(bounds.center, {3, 0, 5});
  // The quarter turn lays the mesh's length of 4 along the parent's x, where the parent's scale
  // makes it 6, and its width of 2 along z. Scaling before turning would give (4, 3, 3) instead.
  ExpectNear(bounds.size(), {4 * 1.5f, 3, 2});
  EXPECT_TRUE(renderer.IsDrawn());
  renderer.visible = false;
  EXPECT_FALSE(renderer.IsDrawn());
}

TEST(MeshRendererTest, TheCoarseMeshStandsInOnlyBelowItsScreenHeight) {
  auto fine = std::make_shared<const Mesh>(Mesh::Sphere(1.0f, 12, 8));
  auto coarse = std::make_shared<const Mesh>(Mesh::Sphere(1.0f, 6, 4));
  MeshRenderer renderer(fine);
  EXPECT_EQ(renderer.MeshFor(0.001f), fine) << "no coarse mesh: always the fine one";
  renderer.lowDetailMesh = coarse;
  // The limit itself belongs to the fine mesh: 0.0499 picks the coarse one and 0.05 no longer
  // does.
  renderer.lowDetailBelow = 0.05f;
  struct Case {
    float screenHeight;
    std::shared_ptr<const Mesh> expected;
  };
  for (const Case& c :
       {Case{0.01f, coarse}, Case{0.0499f, coarse}, Case{0.05f, fine}, Case{0.5f, fine}}) {
    // Compares pointers, so it tells which mesh was chosen and not whether two meshes look alike.
    EXPECT_EQ(renderer.MeshFor(c.screenHeight), c.expected) << c.screenHeight;
  }
}

}  // namespace
}  // namespace liftload
