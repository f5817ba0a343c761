#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/mesh.h"

namespace liftload {

// A character's mesh put together from closed convex parts (balls, boxes, tubes, limbs), each
// part a run of the mesh's triangles, so that the faces one part buries inside another can be
// found and left out (HideBuried). Round parts are cut into as few facets as keep their
// outline within a tolerance; the unit shapes they scale are shared through MeshLibrary.
class ModelMesh {
 public:
  // Every round part is cut into as few facets as keep its outline within a tolerance of the
  // true surface, in world units. A figure one unit tall is about 65 pixels high on a 1080-wide
  // screen at stage 100, so FINE lets a facet fall about a pixel inside the curve, where the
  // outline shows: heads, hair, hats, limbs. ROUGH is for parts that show only in part or
  // small. (The software rasteriser pays for every triangle, and with a hundred and fifty
  // people on screen most of the old ones were smaller than a pixel.)
  static constexpr float FINE = 0.012f;
  static constexpr float ROUGH = 0.024f;
  // A limb thinner than this (a strap, a straw) is a few pixels wide, and four sides do.
  static constexpr float THIN = 0.035f;
  static inline const glm::quat NO_TURN{1.0f, 0.0f, 0.0f, 0.0f};

  // How a ball or an ellipsoid is cut.
  enum class Cut {
    Outline,  // its outline shows: within FINE
    InPart,   // it shows only in part (a shoe under the figure, an arm whose ends are in a
              // sleeve and a hand): within ROUGH
    Dot,      // a dot seen from the side, across its poles (an eye in the face): within ROUGH,
              // and three rings, which outline a hexagon there
    Speck,    // a speck of a few pixels (a blush, an ear, a hand, a knob): within ROUGH, and
              // from pole to pole as little as a double pyramid
  };

  Mesh mesh;
  std::vector<std::size_t> starts;  // where every part's indices begin
  // Per part: it stands off the body on purpose (something held or carried, a flared skirt, a
  // bib over the belly) rather than being worn close on it.
  std::vector<bool> standingOff;
  // The tolerances are multiplied by this: 1 for the model as a stage shows it, more for the
  // far-off version drawn while it is small on the screen.
  float coarseness = 1.0f;
  // Parts added while this is set stand off the body (see standingOff).
  bool standsOff = false;

  void Add(const Mesh& part, const glm::mat4& placement, const glm::vec4& color);

  void Ellipsoid(const glm::vec3& at, const glm::vec3& radii, const glm::vec4& color,
                 const glm::quat& turn = NO_TURN, Cut cut = Cut::Outline);
  void Ball(const glm::vec3& at, float radius, const glm::vec4& color, Cut cut = Cut::Outline);
  void Block(const glm::vec3& at, const glm::vec3& size, const glm::vec4& color,
             const glm::quat& turn = NO_TURN);
  // A box with bevelled edges; a bevel too narrow to see is left off.
  void Rounded(const glm::vec3& at, const glm::vec3& size, float radius, const glm::vec4& color,
               const glm::quat& turn = NO_TURN);
  // A rectangle with its corners cut off at 45 degrees, lying level: the cut of a bevelled box
  // at one height.
  struct Octagon {
    glm::vec2 centre{0.0f};  // x, z
    glm::vec2 half{0.0f};    // half its width (x) and depth (z)
    float chamfer = 0.0f;    // how much of each side every cut corner takes
    // The same octagon grown by margin on every side.
    Octagon Grown(float margin) const;
  };
  // A band between two levels, from one octagon to another (a stripe round the torso that
  // follows its bevels, a ring round the belly).
  void Ring(const Octagon& lower, float lowY, const Octagon& upper, float highY,
            const glm::vec4& color);
  // A cylinder standing on +Y (or turned), centred on `at`.
  void Disc(const glm::vec3& at, float radius, float height, const glm::vec4& color,
            const glm::quat& turn = NO_TURN);
  // A rounded limb from one point to another.
  void Limb(const glm::vec3& from, const glm::vec3& to, float radius, const glm::vec4& color,
            Cut cut = Cut::Outline);

  // A turn by Euler angles in degrees.
  static glm::quat Turn(float x, float y, float z);
  // The turn that takes +Y onto the direction.
  static glm::quat UpTo(const glm::vec3& direction);
  // Both sides of a symmetric part: part(-1), then part(+1).
  template <class Part>
  static void Mirrored(Part part) {
    part(-1.0f);
    part(1.0f);
  }

  // Leaves out every triangle that lies inside another part of the model, in any of its meshes
  // (the hair and the feature sit on the figure without a turn or a shift of their own): the
  // top of the head under the hair, the hair under a hat, the back of an eye, the ends of the
  // limbs in the torso. All parts are closed, convex and opaque, so what lies inside one is
  // never seen; a triangle with its three corners inside one lies wholly inside it. The runs
  // of the parts are gone afterwards.
  static void HideBuried(const std::vector<ModelMesh*>& meshes);
};

}  // namespace liftload
