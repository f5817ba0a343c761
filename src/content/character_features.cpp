/*
 * Gives each character model what sets it apart: a table of looks, keyed by model name, and one
 * function per model that adds its hat, tool or costume to a mesh. LookOf finds the row for a
 * name, and the row carries the model's function along with its colours, hair and clothes. The
 * functions build on the figure that CharacterBody makes, so many of their offsets are chosen to
 * clear its head, hair, eyes or hands. Pieces on the head scale with the head's radius, and those
 * on the torso mostly follow the build. Things that are carried rather than worn are added while
 * the mesh's standsOff flag is set.
 */
#include "content/character_features.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "content/character_body.h"
#include "content/character_model_catalogue.h"
#include "content/figure_proportions.h"
#include "content/model_mesh.h"
#include "content/palette.h"

namespace liftload {

namespace {

using Cut = ModelMesh::Cut;
using Hair = CharacterLook::Hair;
using Legwear = CharacterLook::Legwear;
using Sleeves = CharacterLook::Sleeves;
// ---- shared pieces of features ---------------------------------------------------------------

// A dome over the head (caps, helmets, hoods).
void Dome(ModelMesh& mesh, const FigureProportions& f, const glm::vec3& scale, float lift,
          const glm::vec4& color) {
  // Scale and lift are in head radii, so the dome's top is at lift plus the scale's y. The kid's
  // cap, for example, ends at 0.38 + 0.7 = 1.08, above the bare head's 0.96.
  float r = f.headR;
  mesh.Ellipsoid({0.0f, f.headY + lift * r, -0.03f * r}, scale * r, color);
}

// A peak in front of a cap.
void Visor(ModelMesh& mesh, const FigureProportions& f, float lift, float reach,
           const glm::vec4& color) {
  // Reach is the peak's centre, and it extends 0.6 head radii either way before the tilt. A reach
  // of 0.95 therefore runs from 0.35 to 1.55, with its back end sunk in the cap.
  float r = f.headR;
  mesh.Ellipsoid({0.0f, f.headY + lift * r, reach * r}, {0.8f * r, 0.07f * r, 0.6f * r}, color,
                 ModelMesh::Turn(-8.0f, 0.0f, 0.0f));
}

void Glasses(ModelMesh& mesh, const FigureProportions& f, const glm::vec4& frame, bool round) {
  float r = f.headR;
  float y = f.headY - 0.05f * r;
  // A disc's axis is upright by default; a quarter turn about x points it forwards, so that the
  // round lens faces the viewer.
  glm::quat facing = ModelMesh::Turn(90.0f, 0.0f, 0.0f);
  ModelMesh::Mirrored([&](float side) {
    glm::vec3 at{side * 0.38f * r, y, 0.98f * r};
    if (round) {
      mesh.Disc(at, 0.3f * r, 0.05f * r, frame, facing);
      // The pane is smaller than the frame but its front lies 0.015 head radii ahead of it, so the
      // frame shows as a rim and the two surfaces never coincide.
      mesh.Disc(at + glm::vec3(0, 0, 0.02f * r), 0.22f * r, 0.04f * r, Palette::WINDOW, facing);
    } else {
      mesh.Block(at, {0.52f * r, 0.36f * r, 0.05f * r}, frame);
      mesh.Block(at + glm::vec3(0, 0, 0.02f * r), {0.4f * r, 0.24f * r, 0.04f * r},
                 Palette::WINDOW);
    }
    // The side pieces run from the middle of the head, at z = 0, forwards to 0.9 head radii.
    mesh.Block({side * 0.9f * r, y + 0.05f * r, 0.45f * r}, {0.05f * r, 0.06f * r, 0.9f * r},
               frame);
  });
  mesh.Block({0.0f, y + 0.04f * r, 1.0f * r}, {0.22f * r, 0.06f * r, 0.05f * r}, frame);
}

void Beret(ModelMesh& mesh, const FigureProportions& f, const glm::vec4& color, float tilt) {
  float r = f.headR;
  mesh.Ellipsoid({tilt * 0.012f * r, f.headY + 0.78f * r, -0.05f * r},
                 {1.08f * r, 0.3f * r, 1.0f * r}, color, ModelMesh::Turn(0.0f, 0.0f, -tilt));
  mesh.Ball({tilt * 0.02f * r, f.headY + 1.05f * r, -0.05f * r}, 0.1f * r, color, Cut::Speck);
}

// A bib apron from the chest down to the knees, with its neck strap.
void Apron(ModelMesh& mesh, const FigureProportions& f, const glm::vec4& color,
           const glm::vec4& pocket) {
  // The bib is laid out by its two edges, and centre and height are derived from them. With a
  // shoulder at 0.8, a torso 0.4 high and a hip at 0.4, it runs from 0.18 to 0.72, so it is
  // centred at 0.45 and 0.54 high.
  const FigureProportions::Build& b = f.build;
  float top = f.shoulderY - b.torsoHeight * 0.2f;
  float bottom = f.hipY * 0.45f;
  mesh.Rounded({0.0f, (top + bottom) * 0.5f, f.front + 0.01f},
               {b.torsoWidth * 0.8f, top - bottom, 0.03f}, 0.012f, color);
  // The pocket's back is sunk 0.005 into the bib and its front stands 0.015 out of it, so there is
  // neither a gap nor a shared surface.
  mesh.Block({0.0f, f.hipY - 0.05f, f.front + 0.03f}, {b.torsoWidth * 0.4f, 0.08f, 0.02f}, pocket);
  ModelMesh::Mirrored([&](float side) {
    mesh.Block({side * f.halfW * 0.5f, f.shoulderY, 0.0f}, {0.025f, 0.03f, b.torsoDepth + 0.02f},
               color);
  });
}

// A band round the torso at height y, standing margin off it all round: it follows the torso's
// bevels (it narrows with the torso towards the shoulders and the hips) and, where the belly
// bulges, rings the belly as well.
void TorsoBand(ModelMesh& mesh, const FigureProportions& f, float y, float height, float margin,
               const glm::vec4& color) {
  // The outlines are taken at the band's two edges, not at its middle, so the band's side slopes
  // with the body between them.
  const float low = y - height * 0.5f;
  const float high = y + height * 0.5f;
  using Section = std::optional<ModelMesh::Octagon>;
  const auto ring = [&](const Section& lower, const Section& upper) {
    // A ring needs an outline at both edges. If either edge misses the belly, the belly gets no
    // ring there, and only the torso is banded.
    if (lower && upper) {
      mesh.Ring(lower->Grown(margin), low, upper->Grown(margin), high, color);
    }
  };
  // Torso and belly are ringed separately, each by its own outline; where the belly bulges out,
  // its ring is the one that shows.
  ring(f.TorsoSection(low), f.TorsoSection(high));
  ring(f.BellySection(low), f.BellySection(high));
}

// Bands around the torso (jerseys, reflective stripes).
void Bands(ModelMesh& mesh, const FigureProportions& f, const glm::vec4& color, int count,
           float height) {
  // Spreads the bands evenly from 20% to 80% of the torso's height: two lie at 0.2 and 0.8, three
  // at 0.2, 0.5 and 0.8. The max keeps a single band from dividing zero by zero and puts it at
  // 0.2. A count of zero adds nothing.
  const FigureProportions::Build& b = f.build;
  for (int i = 0; i < count; ++i) {
    float y = f.hipY + b.torsoHeight * (0.2f + 0.6f * static_cast<float>(i) /
                                                   static_cast<float>(std::max(count - 1, 1)));
    TorsoBand(mesh, f, y, height, 0.008f, color);
  }
}

// Something held in the right hand, hanging by the leg.
glm::vec3 RightHand(const FigureProportions& f) {
  // Follows the hand ball of AddArms, with the same sideways shift for the belly, but 0.01 lower
  // and 0.01 further forward. If the arms are posed differently, this has to change as well, or
  // the held things float.
  return {f.armX + 0.01f + f.build.belly * 0.15f, f.hipY - f.build.armRadius * 0.6f, 0.02f};
}

// ---- the features, one per model -------------------------------------------------------------

void KidCap(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  // The button's centre lies just below the dome's top (1.06 against 1.08 head radii), so a bit
  // more than half of it shows.
  Dome(m, f, {1.12f, 0.7f, 1.14f}, 0.38f, look.accent);
  Visor(m, f, 0.3f, 0.95f, look.accent2);
  m.Ball({0.0f, f.headY + 1.06f * f.headR, -0.03f * f.headR}, 0.1f * f.headR, look.accent2,
         Cut::Speck);
}

// Ties a bow near the top of each of the pigtails that Hair::Pigtails draws at 1.12 head radii to
// the side. The two wings spread to the front and back of the knot, so the bow shows best from the
// side.
void KidPigtails(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  ModelMesh::Mirrored([&](float side) {
    glm::vec3 knot{side * 1.1f * r, f.headY + 0.12f * r, -0.2f * r};
    m.Ball(knot, 0.12f * r, look.accent, Cut::Speck);
    for (float wing : {-1.0f, 1.0f}) {
      m.Ellipsoid(knot + glm::vec3(0.0f, 0.0f, wing * 0.2f * r), {0.1f * r, 0.17f * r, 0.2f * r},
                  look.accent, ModelMesh::Turn(wing * 20.0f, 0.0f, 0.0f), Cut::Speck);
    }
  });
}

void KidBackpack(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  const FigureProportions::Build& b = f.build;
  // The bag is 0.12 deep and its centre is 0.06 behind the torso's back, so it rests exactly
  // against it. Depth and offset belong together.
  float back = -(f.halfD + 0.06f);
  float y = f.hipY + b.torsoHeight * 0.5f;
  m.standsOff = true;  // carried on the back
  m.Rounded({0.0f, y, back}, {b.torsoWidth * 0.85f, b.torsoHeight * 0.95f, 0.12f}, 0.04f,
            look.accent);
  // The pocket is centred on the bag's outer face, so half of its 0.05 depth shows.
  m.Rounded({0.0f, y - b.torsoHeight * 0.2f, back - 0.06f},
            {b.torsoWidth * 0.6f, b.torsoHeight * 0.4f, 0.05f}, 0.02f, look.accent2);
  // The straps lie on the body, so the flag must be cleared first; it stays on the mesh and would
  // mark them as carried too.
  m.standsOff = false;
  ModelMesh::Mirrored([&](float side) {
    m.Block({side * f.halfW * 0.55f, f.shoulderY - 0.01f, 0.0f},
            {0.035f, 0.03f, b.torsoDepth + 0.03f}, look.accent2);
    m.Block({side * f.halfW * 0.55f, y, f.halfD + 0.01f}, {0.035f, b.torsoHeight * 0.9f, 0.02f},
            look.accent2);
  });
}

void KidGlasses(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  Glasses(m, f, look.accent, true);
}

void TeenHeadphones(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  // Seven blocks arch over the head from ear to ear, at -90 to 90 degrees in steps of 30. Sine
  // gives the sideways and cosine the upward offset, so the middle one (i = 3) sits on top.
  // Rolling each by its negative angle keeps it lying along the arch.
  for (int i = 0; i <= 6; ++i) {
    float a = glm::radians(-90.0f + 30.0f * static_cast<float>(i));
    glm::vec3 at{std::sin(a) * 1.12f * r, f.headY + std::cos(a) * 1.12f * r + 0.05f * r, 0.0f};
    m.Block(at, {0.32f * r, 0.12f * r, 0.2f * r}, look.accent2,
            ModelMesh::Turn(0.0f, 0.0f, -glm::degrees(a)));
  }
  ModelMesh::Mirrored([&](float side) {
    glm::quat sideways = ModelMesh::Turn(0.0f, 0.0f, 90.0f);
    // The cup reaches out to 1.16 head radii and so swallows the ear, which ends at 1.11. The
    // plate on it ends at 1.20 and shows as a thin disc.
    m.Disc({side * 1.05f * r, f.headY, 0.0f}, 0.34f * r, 0.22f * r, look.accent, sideways);
    m.Disc({side * 1.17f * r, f.headY, 0.0f}, 0.22f * r, 0.06f * r, look.accent2, sideways);
  });
}

// The hair tie is placed for Hair::Ponytail, which this model's row asks for. With another
// hairstyle in the row it would sit at the back of the head with no tail.
void TeenPonytail(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  m.Disc({0.0f, f.headY + 0.3f * r, -1.0f * r}, 0.2f * r, 0.14f * r, look.accent,
         ModelMesh::Turn(62.0f, 0.0f, 0.0f));
}

void TeenSkater(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  Dome(m, f, {1.12f, 0.9f, 1.12f}, 0.3f, look.accent);
  // The turned-up edge is only slightly wider than the beanie at that height, enough to lie on its
  // outside.
  m.Disc({0.0f, f.headY + 0.2f * r, -0.03f * r}, 1.13f * r, 0.22f * r, look.accent2);
  // The bobble is centred on the beanie's very top, 0.3 + 0.9 = 1.2 head radii up, so its lower
  // half is hidden in it.
  m.Ball({0.0f, f.headY + 1.2f * r, -0.05f * r}, 0.2f * r, look.accent2);
  // The board, held upright by the right hand.
  glm::vec3 hand = RightHand(f);
  glm::vec3 board{hand.x + 0.05f, hand.y + 0.12f, -0.02f};
  // The flag is not cleared again, as the board and its wheels come last. Any worn piece added
  // after them needs it set back to false first.
  m.standsOff = true;
  m.Rounded(board, {0.03f, 0.5f, 0.14f}, 0.012f, Palette::CHARCOAL);
  // Mirrored serves here for up and down instead of left and right: its -1 and +1 put one wheel
  // near the lower and one near the upper end of the board. The quarter turn lays their axes
  // sideways.
  ModelMesh::Mirrored([&](float end) {
    m.Disc(board + glm::vec3(0.03f, end * 0.17f, 0.0f), 0.025f, 0.02f, Palette::LEMON,
           ModelMesh::Turn(0.0f, 0.0f, 90.0f));
  });
}

void TeenBookworm(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  Glasses(m, f, Palette::CHARCOAL, false);
  const FigureProportions::Build& b = f.build;
  // The book's centre is 0.04 ahead of the body's front, and even the pages, which reach furthest
  // back, stay 0.01 clear of it.
  glm::vec3 book{0.03f, f.hipY + b.torsoHeight * 0.35f, f.front + 0.04f};
  m.standsOff = true;  // held against the chest
  m.Block(book, {0.17f, 0.21f, 0.05f}, look.accent, ModelMesh::Turn(0.0f, 0.0f, 8.0f));
  // Cover and pages must share the same roll of 8 degrees. The offset between them is along z, the
  // axis of that roll, so it needs no turning.
  m.Block(book + glm::vec3(0.0f, 0.0f, -0.004f), {0.16f, 0.2f, 0.052f}, Palette::CREAM,
          ModelMesh::Turn(0.0f, 0.0f, 8.0f));
}

void RunnerHeadband(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  // At 1.11 head radii the band is wider than the cap of hair (1.08), so it runs round the outside
  // of the hair.
  m.Disc({0.0f, f.headY + 0.32f * r, -0.03f * r}, 1.11f * r, 0.2f * r, look.accent);
  // A race number on the chest.
  m.Block({0.0f, f.hipY + f.build.torsoHeight * 0.55f, f.front + 0.01f}, {0.13f, 0.1f, 0.02f},
          look.accent2);
  // The dark mark's front is 0.005 ahead of the plate's, just enough to show on it.
  m.Block({0.0f, f.hipY + f.build.torsoHeight * 0.55f, f.front + 0.02f}, {0.03f, 0.07f, 0.01f},
          Palette::INK);
}

void StudentBeret(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  Beret(m, f, look.accent, 14.0f);
}

// The two layers of the tutu meet without gap or overlap: both are 0.035 thick and their centres
// are 0.035 apart. A change of thickness needs a change of offset.
void DancerBun(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  m.Disc({0.0f, f.headY + 0.95f * r, -0.3f * r}, 0.3f * r, 0.1f * r, look.accent2);
  // The tutu: two flared layers at the hips.
  m.Disc({0.0f, f.hipY - 0.01f, 0.0f}, f.halfW * 1.55f, 0.035f, look.accent);
  m.Disc({0.0f, f.hipY + 0.025f, 0.0f}, f.halfW * 1.35f, 0.035f, look.accent2);
}

void CyclistHelmet(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  Dome(m, f, {1.15f, 0.78f, 1.28f}, 0.32f, look.accent);
  // The three ribs are straight while the shell is curved: the middle one is level with the
  // shell's top at 1.10 head radii, and all stand out more towards the front and back.
  for (float x : {-0.35f, 0.0f, 0.35f}) {
    m.Block({x * r, f.headY + 1.06f * r, -0.05f * r}, {0.12f * r, 0.08f * r, 1.6f * r},
            look.accent2);
  }
  Visor(m, f, 0.45f, 1.05f, Palette::INK);
}

void OfficeTie(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  const FigureProportions::Build& b = f.build;
  // The blade hangs flat, so a single depth has to serve its whole length; 0.6 of the belly is
  // added to carry it over the bulge. A belly of 0.2 moves it forwards by 0.12. The knot sits up
  // at the collar and ignores the belly.
  float z = f.halfD + b.belly * 0.6f + 0.012f;
  m.Block({0.0f, f.shoulderY - 0.03f, f.halfD + 0.015f}, {0.045f, 0.04f, 0.03f}, look.accent);
  m.Block({0.0f, f.hipY + b.torsoHeight * 0.48f, z}, {0.06f, b.torsoHeight * 0.8f, 0.02f},
          look.accent);
  // The two collar flaps roll by 25 degrees in opposite directions, mirrored about the knot.
  ModelMesh::Mirrored([&](float side) {
    m.Block({side * 0.05f, f.shoulderY - 0.015f, f.halfD + 0.005f}, {0.07f, 0.035f, 0.03f},
            look.accent2, ModelMesh::Turn(0.0f, 0.0f, side * 25.0f));
  });
}

void PainterSmock(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  const FigureProportions::Build& b = f.build;
  // Using the torso's own bevel gives the smock the same corners as the body beneath, so that the
  // torso's edges don't poke through.
  float radius = f.TorsoBevel();
  float bottom = f.hipY * 0.55f;
  // The belly widens the smock mostly to the front: with a belly of 0.1 the depth grows by 0.13
  // and the centre moves 0.03 forwards, so the front gains 0.095 and the back 0.035.
  m.Rounded({0.0f, (f.shoulderY + bottom) * 0.5f, b.belly * 0.3f},
            {b.torsoWidth + 0.03f, f.shoulderY - bottom, b.torsoDepth + b.belly + 0.03f}, radius,
            look.accent);
  const std::array<glm::vec4, 4> paints = {Palette::CORAL, Palette::SKY, Palette::SUNFLOWER,
                                           Palette::MINT};
  const std::array<glm::vec2, 4> spots = {glm::vec2(-0.08f, 0.75f), glm::vec2(0.06f, 0.5f),
                                          glm::vec2(-0.03f, 0.2f), glm::vec2(0.09f, 0.05f)};
  // The second number of a spot is its height as a share of the way from hem to shoulder, so the
  // spots stay on the smock for every build. Paints are picked by the same index, so both arrays
  // must keep the same length.
  for (size_t i = 0; i < spots.size(); ++i) {
    m.Ellipsoid({spots[i].x, bottom + (f.shoulderY - bottom) * spots[i].y, f.front + 0.02f},
                {0.03f, 0.025f, 0.01f}, paints[i], ModelMesh::NO_TURN, Cut::Speck);
  }
  glm::vec3 hand = RightHand(f);
  m.standsOff = true;  // the brush in the hand
  // The handle starts just below the hand's centre and rises forwards and a little outwards; the
  // ball of paint overlaps its upper end.
  m.Limb(hand + glm::vec3(0.0f, -0.02f, 0.02f), hand + glm::vec3(0.02f, 0.2f, 0.1f), 0.012f,
         Palette::WOOD);
  m.Ball(hand + glm::vec3(0.02f, 0.22f, 0.11f), 0.022f, look.accent2, Cut::Speck);
}

void GardenerStrawHat(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  // Brim, crown and ribbon are all stacked from this height, so moving the hat means changing just
  // this line.
  float y = f.headY + 0.5f * r;
  m.Disc({0.0f, y, 0.0f}, 1.95f * r, 0.06f * r, look.accent);
  // The crown's offset of 0.28 is half its height of 0.56, so it stands on the middle of the brim.
  // The ribbon's radius is 0.03 head radii larger, to lie outside it.
  m.Disc({0.0f, y + 0.28f * r, -0.02f * r}, 0.92f * r, 0.56f * r, look.accent);
  m.Disc({0.0f, y + 0.12f * r, -0.02f * r}, 0.95f * r, 0.16f * r, look.accent2);
}

void BaristaApron(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  Apron(m, f, look.accent, look.accent2);
  glm::vec3 hand = RightHand(f);
  m.standsOff = true;  // the cup in the hand
  m.Disc(hand + glm::vec3(0.0f, 0.07f, 0.04f), 0.035f, 0.09f, Palette::WHITE);
  // The sleeve shares the cup's centre but is 0.002 wider, so it covers the cup's wall instead of
  // coinciding with it.
  m.Disc(hand + glm::vec3(0.0f, 0.07f, 0.04f), 0.037f, 0.035f, look.accent2);
}

void ChefToque(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  // The band ends at 0.93 head radii and the puffed top begins at 0.63, so the two overlap and no
  // seam opens between them.
  m.Disc({0.0f, f.headY + 0.72f * r, -0.03f * r}, 0.97f * r, 0.42f * r, look.accent);
  m.Ellipsoid({0.0f, f.headY + 1.25f * r, -0.03f * r}, {1.18f * r, 0.62f * r, 1.12f * r},
              look.accent);
  // The neckerchief, at the front of the collar.
  m.Ellipsoid({0.0f, f.shoulderY - 0.01f, f.halfD + 0.01f}, {0.07f, 0.04f, 0.03f}, look.accent2);
}

// The coat is shaped like the painter's smock, with the belly taken up in the same way, but its
// hem is lower: 0.4 of the hip height instead of 0.55.
void DoctorCoat(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  const FigureProportions::Build& b = f.build;
  float radius = f.TorsoBevel();
  float bottom = f.hipY * 0.4f;
  m.Rounded({0.0f, (f.shoulderY + bottom) * 0.5f, b.belly * 0.3f},
            {b.torsoWidth + 0.03f, f.shoulderY - bottom, b.torsoDepth + b.belly + 0.03f}, radius,
            look.accent);
  // The stethoscope round the neck.
  ModelMesh::Mirrored([&](float side) {
    m.Limb({side * 0.06f, f.shoulderY, f.halfD},
           {side * 0.04f, f.shoulderY - 0.12f, f.front + 0.02f}, 0.009f, look.accent2);
  });
  // The chest piece hangs from the tube on the +x side alone, so it stays outside the mirrored
  // part. Its ball just reaches the end of that tube.
  m.Ball({0.04f, f.shoulderY - 0.15f, f.front + 0.025f}, 0.022f, Palette::SILVER, Cut::Speck);
}

void PilotCap(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  // Band and top overlap by 0.02 head radii (the band ends at 0.79, the top starts at 0.77), which
  // keeps the cap in one piece. The trim is 0.02 wider than the band so that it shows.
  m.Disc({0.0f, f.headY + 0.62f * r, -0.03f * r}, 1.04f * r, 0.34f * r, look.accent);
  m.Disc({0.0f, f.headY + 0.82f * r, -0.03f * r}, 1.16f * r, 0.1f * r, look.accent);
  m.Disc({0.0f, f.headY + 0.5f * r, -0.03f * r}, 1.06f * r, 0.08f * r, look.accent2);
  Visor(m, f, 0.45f, 0.95f, Palette::INK);
  // The badge's back edge, at 1.00 head radii, is just inside the front of the band at 1.01, so it
  // is attached and not floating.
  m.Ellipsoid({0.0f, f.headY + 0.68f * r, 1.05f * r}, {0.16f * r, 0.12f * r, 0.05f * r},
              look.accent2, ModelMesh::NO_TURN, Cut::Speck);
}

void CourierBag(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  // The bag hangs on the left, which is -x; things held by RightHand are on +x.
  glm::vec3 bag{-(f.armX + 0.06f), f.hipY + 0.02f, 0.02f};
  m.standsOff = true;  // hanging at the hip
  m.Rounded(bag, {0.09f, 0.17f, 0.25f}, 0.02f, look.accent);
  // The flap is shifted outwards and is slightly longer than the bag, and its top is 0.005 higher.
  // That way it wraps over the bag's upper edge instead of sharing faces with it.
  m.Rounded(bag + glm::vec3(-0.01f, 0.04f, 0.0f), {0.09f, 0.1f, 0.26f}, 0.015f, look.accent2);
  // The strap lies on the chest, so it must not be marked as carried.
  m.standsOff = false;
  // The strap across the chest, from the left hip to the right shoulder.
  m.Limb({-f.halfW * 0.8f, f.hipY + 0.06f, f.front + 0.01f},
         {f.halfW * 0.7f, f.shoulderY - 0.01f, f.halfD * 0.6f}, 0.015f, look.accent2);
}

void BuilderHardHat(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  Dome(m, f, {1.12f, 0.78f, 1.16f}, 0.36f, look.accent);
  // The rim is moved 0.08 head radii forwards, so it juts out further over the face than at the
  // neck: 1.34 in front against 1.18 behind.
  m.Disc({0.0f, f.headY + 0.38f * r, 0.08f * r}, 1.26f * r, 0.07f * r, look.accent);
  m.Block({0.0f, f.headY + 1.1f * r, -0.03f * r}, {0.2f * r, 0.14f * r, 1.5f * r}, look.accent);
  // Two reflective stripes, at 20% and 80% of the torso's height.
  Bands(m, f, look.accent2, 2, 0.025f);
}

void Firefighter(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  Dome(m, f, {1.12f, 0.8f, 1.15f}, 0.36f, look.accent);
  // The brim is centred well behind the head, so before its tilt it reaches 1.70 head radii back
  // but only 0.80 forwards: a long guard over the neck.
  m.Ellipsoid({0.0f, f.headY + 0.32f * r, -0.45f * r}, {1.22f * r, 0.08f * r, 1.25f * r},
              look.accent, ModelMesh::Turn(10.0f, 0.0f, 0.0f));
  // The crest, tilted to lean against the curved front of the helmet.
  m.Rounded({0.0f, f.headY + 0.75f * r, 1.05f * r}, {0.36f * r, 0.42f * r, 0.06f * r}, 0.01f,
            Palette::GOLD, ModelMesh::Turn(-20.0f, 0.0f, 0.0f));
  Bands(m, f, look.accent2, 2, 0.03f);
}

void FarmerOveralls(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  const FigureProportions::Build& b = f.build;
  // The stiff bib hangs straight down in front of the belly, its buttons on it.
  m.standsOff = true;
  // The bib covers 5% to 65% of the torso's height, so the buttons at 62% are right at its upper
  // edge. Their backs are sunk into its front face.
  m.Rounded({0.0f, f.hipY + b.torsoHeight * 0.35f, f.front - 0.005f},
            {b.torsoWidth * 0.7f, b.torsoHeight * 0.6f, 0.035f}, 0.01f, look.accent);
  ModelMesh::Mirrored([&](float side) {
    m.Ball({side * f.halfW * 0.5f, f.hipY + b.torsoHeight * 0.62f, f.front + 0.015f}, 0.016f,
           look.accent2, Cut::Speck);
  });
  // Straps and straw are not part of the hanging bib, so the flag is cleared before them.
  m.standsOff = false;
  ModelMesh::Mirrored([&](float side) {
    // A single block per side forms the strap's front and back at once. It goes right through the
    // torso, and is deeper than it by 0.03 plus 0.6 of the belly so that both ends come out.
    m.Block({side * f.halfW * 0.5f, f.shoulderY - b.torsoHeight * 0.1f, 0.0f},
            {0.035f, b.torsoHeight * 0.25f, b.torsoDepth + b.belly * 0.6f + 0.03f}, look.accent);
  });
  // A straw between the lips.
  m.Limb({0.03f * f.headR, f.headY - 0.45f * f.headR, 0.9f * f.headR},
         {0.5f * f.headR, f.headY - 0.6f * f.headR, 1.3f * f.headR}, 0.01f, Palette::STRAW);
}

// The negative tilt lets the beret slip to -x, and the badge is placed on that same side. Changing
// the sign of one without the other puts the badge on the bare side.
void GuardBeret(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  Beret(m, f, look.accent, -16.0f);
  m.Ellipsoid({-0.45f * f.headR, f.headY + 0.78f * f.headR, 0.85f * f.headR},
              {0.13f * f.headR, 0.15f * f.headR, 0.05f * f.headR}, look.accent2, ModelMesh::NO_TURN,
              Cut::Speck);
  ModelMesh::Mirrored([&](float side) {
    // The shoulder boards stick out 0.015 beyond the torso's side: the centre is 0.03 inside it
    // and half the width is 0.045.
    m.Block({side * (f.halfW - 0.03f), f.shoulderY + 0.005f, 0.0f}, {0.09f, 0.02f, 0.12f},
            look.accent2);
  });
}

void WrestlerMask(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  // The mask is a shell slightly larger than the head, up to 5% wider, so the skin disappears
  // inside it while the ears still stick out.
  m.Ellipsoid({0.0f, f.headY + 0.02f * r, 0.0f}, {1.05f * r, 1.01f * r, 1.03f * r}, look.accent);
  ModelMesh::Mirrored([&](float side) {
    m.Ellipsoid({side * 0.38f * r, f.headY - 0.02f * r, 0.9f * r}, {0.26f * r, 0.2f * r, 0.16f * r},
                look.accent2, ModelMesh::Turn(0.0f, 0.0f, side * 20.0f));
  });
  m.Block({0.0f, f.headY + 0.55f * r, 0.3f * r}, {0.14f * r, 0.12f * r, 1.3f * r}, look.accent2,
          ModelMesh::Turn(-35.0f, 0.0f, 0.0f));
  // The eye patches reach 1.06 head radii forwards and cover the face's own eyes. The new pair is
  // moved out by 0.12, which brings its front to 0.9 + 0.12 + 0.08 = 1.10.
  CharacterBody::AddEyes(m, f, 0.12f * r);
}

void LumberjackBeard(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  // Beard and moustache take the hair's colour rather than an accent, so they always match the
  // head of hair.
  m.Ellipsoid({0.0f, f.headY - 0.55f * r, 0.55f * r}, {0.78f * r, 0.62f * r, 0.5f * r},
              look.hairColor);
  ModelMesh::Mirrored([&](float side) {
    m.Ellipsoid({side * 0.2f * r, f.headY - 0.3f * r, 0.92f * r}, {0.26f * r, 0.1f * r, 0.1f * r},
                look.hairColor, ModelMesh::Turn(0.0f, 0.0f, side * -12.0f));
  });
  // Three stripes across the shirt, at 20%, 50% and 80% of the torso's height.
  Bands(m, f, look.accent2, 3, 0.03f);
}

void TruckerCap(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  Dome(m, f, {1.12f, 0.78f, 1.14f}, 0.4f, look.accent);
  // The stiff front panel in the second colour, a tilted slab set into the dome's front.
  m.Rounded({0.0f, f.headY + 0.72f * r, 0.78f * r}, {1.2f * r, 0.62f * r, 0.2f * r}, 0.02f,
            look.accent2, ModelMesh::Turn(-25.0f, 0.0f, 0.0f));
  // A reach of 1.05 puts the peak's tip at 1.65 head radii, 0.1 further out than on the kid's cap.
  Visor(m, f, 0.36f, 1.05f, look.accent);
}

void BakerApron(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  // The accent colours both the apron and the hat, so the two always match.
  Apron(m, f, look.accent, look.accent2);
  float r = f.headR;
  m.Disc({0.0f, f.headY + 0.7f * r, -0.03f * r}, 1.02f * r, 0.3f * r, look.accent);
  // A baguette under the left arm.
  m.standsOff = true;
  // The loaf is 0.48 long and points forwards and back, as its long radius is along z; -x is the
  // left side.
  m.Ellipsoid({-(f.armX + 0.02f), f.hipY + f.build.torsoHeight * 0.5f, 0.02f},
              {0.04f, 0.04f, 0.24f}, Palette::GOLD, ModelMesh::Turn(20.0f, 0.0f, 0.0f));
}

// The moustache takes the accent, not the hair's colour, unlike the lumberjack's. The small balls
// at its outer ends, set higher, make the tips curl up.
void StrongmanMoustache(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  ModelMesh::Mirrored([&](float side) {
    m.Ellipsoid({side * 0.24f * r, f.headY - 0.32f * r, 0.93f * r}, {0.28f * r, 0.1f * r, 0.1f * r},
                look.accent, ModelMesh::Turn(0.0f, 0.0f, side * -15.0f));
    m.Ball({side * 0.5f * r, f.headY - 0.2f * r, 0.85f * r}, 0.08f * r, look.accent, Cut::Speck);
  });
  // The singlet's one shoulder strap.
  // (Its lower end lies on the belly, a little behind the belly's front at the middle.)
  m.Limb({-f.halfW * 0.6f, f.hipY + 0.1f, f.front - 0.03f},
         {f.halfW * 0.55f, f.shoulderY, f.halfD * 0.4f}, 0.022f, look.accent2);
}

void SumoTopknot(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  // The row colours top, bottom and shoes like the skin, so the figure looks undressed and the
  // only cloth is what is added here.
  TorsoBand(m, f, f.hipY + 0.03f, 0.09f, 0.015f, look.accent);  // the mawashi
  // The flap hangs from the hip's height down to 0.1 below it, at the front.
  m.Block({0.0f, f.hipY - 0.05f, f.front - 0.02f}, {0.12f, 0.1f, 0.03f}, look.accent);
  // The quarter turn about x points the disc's axis forwards, along the topknot that Hair::Topknot
  // lays from back to front.
  m.Disc({0.0f, f.headY + 0.95f * f.headR, 0.05f * f.headR}, 0.12f * f.headR, 0.12f * f.headR,
         look.accent2, ModelMesh::Turn(90.0f, 0.0f, 0.0f));
}

void RugbyProp(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  Bands(m, f, look.accent2, 3, 0.045f);
  float r = f.headR;
  Dome(m, f, {1.1f, 0.85f, 1.1f}, 0.25f, look.accent);
  ModelMesh::Mirrored([&](float side) {
    // The pads reach 1.2 head radii to the side and cover the ears, which end at 1.11.
    m.Ellipsoid({side * 1.0f * r, f.headY - 0.05f * r, 0.0f}, {0.2f * r, 0.36f * r, 0.3f * r},
                look.accent);
  });
  // The chin strap is one bar straight through the head. At that height the head is about 0.85
  // head radii wide to each side and the bar 0.95, so just its ends show.
  m.Block({0.0f, f.headY - 0.5f * r, 0.0f}, {1.9f * r, 0.08f * r, 0.2f * r}, look.accent);
}

void BearCostume(ModelMesh& m, const FigureProportions& f, const CharacterLook& look) {
  float r = f.headR;
  // The furry head is a closed shell round the whole head, so the face has to be built again on
  // its outside: first an oval of skin, then eyes, snout and nose.
  m.Ellipsoid({0.0f, f.headY + 0.04f * r, -0.04f * r}, {1.12f * r, 1.08f * r, 1.08f * r},
              look.accent);
  m.Ellipsoid({0.0f, f.headY - 0.1f * r, 0.86f * r}, {0.66f * r, 0.6f * r, 0.3f * r}, look.skin);
  // The offset has to clear the oval of skin. At the eyes the oval's surface is about 1.11 head
  // radii forwards, and the eyes now reach 1.14.
  CharacterBody::AddEyes(m, f, 0.16f * r);
  // Snout and nose are stepped forwards, ending at 1.19 and 1.24 head radii, so that each shows in
  // front of the one before.
  m.Ellipsoid({0.0f, f.headY - 0.38f * r, 1.05f * r}, {0.28f * r, 0.18f * r, 0.14f * r},
              look.accent2);
  m.Ball({0.0f, f.headY - 0.32f * r, 1.17f * r}, 0.07f * r, Palette::INK, Cut::Speck);
  ModelMesh::Mirrored([&](float side) {
    glm::vec3 ear{side * 0.72f * r, f.headY + 0.92f * r, -0.1f * r};
    m.Ellipsoid(ear, {0.3f * r, 0.3f * r, 0.16f * r}, look.accent);
    // The inner ear is pushed forwards so that it stands 0.02 head radii out of the outer one; on
    // the back it stays hidden.
    m.Ellipsoid(ear + glm::vec3(0.0f, 0.0f, 0.06f * r), {0.17f * r, 0.17f * r, 0.12f * r},
                look.accent2);
  });
  const FigureProportions::Build& b = f.build;
  // A flat, light patch on the tummy, mostly sunk into the body's front.
  m.Ellipsoid({0.0f, f.hipY + b.torsoHeight * 0.45f, f.front - 0.02f},
              {f.halfW * 0.6f, b.torsoHeight * 0.36f, 0.05f}, look.accent2);
}

// One row of the table. The name is a view, so it must refer to text that outlives the table, as
// the string literals below do.
struct Model {
  std::string_view name;
  CharacterLook look;
};

using P = Palette;

// Keyed by the catalogue's names; the first two of each class are the plainest, since every
// player starts with them.
const std::vector<Model>& Models() {
  // Built once, on the first call, and kept until the program ends, so references to its rows stay
  // valid. The look is filled in by position, with several colours side by side: swapping two of
  // them still compiles and only shows on screen. A name has to match the catalogue's letter for
  // letter, or LookOf silently falls back.
  static const std::vector<Model> models = {
      // 20-40 kg
      {"Kid Cap",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_BROWN, P::SKY, P::DENIM, P::TOMATO, Sleeves::Short,
        Legwear::Shorts, P::TOMATO, P::WHITE, KidCap}},
      {"Kid Pigtails",
       {P::SKIN_PALE, Hair::Pigtails, P::HAIR_CHESTNUT, P::LEMON, P::CORAL, P::WHITE,
        Sleeves::Short, Legwear::Tights, P::ROSE, P::ROSE, KidPigtails}},
      {"Kid Backpack",
       {P::SKIN_BROWN, Hair::Curly, P::HAIR_BLACK, P::MINT, P::KHAKI, P::NAVY, Sleeves::Short,
        Legwear::Shorts, P::ORANGE, P::SUNFLOWER, KidBackpack}},
      {"Kid Glasses",
       {P::SKIN_TAN, Hair::Bowl, P::HAIR_BLACK, P::LAVENDER, P::NAVY, P::CORAL, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::WHITE, KidGlasses}},
      // 40-50 kg
      {"Teen Headphones",
       {P::SKIN_DEEP, Hair::Short, P::HAIR_BLACK, P::TEAL, P::CHARCOAL, P::WHITE, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::CHARCOAL, TeenHeadphones}},
      {"Teen Ponytail",
       {P::SKIN_LIGHT, Hair::Ponytail, P::HAIR_BLONDE, P::ROSE, P::DENIM, P::WHITE, Sleeves::Short,
        Legwear::Trousers, P::SKY, P::SKY, TeenPonytail}},
      {"Teen Skater",
       {P::SKIN_TAN, Hair::Short, P::HAIR_BROWN, P::ORANGE, P::OLIVE, P::CHARCOAL, Sleeves::Short,
        Legwear::Shorts, P::FOREST, P::CREAM, TeenSkater}},
      {"Teen Bookworm",
       {P::SKIN_PALE, Hair::Swept, P::HAIR_GINGER, P::FOREST, P::KHAKI, P::BROWN, Sleeves::Long,
        Legwear::Trousers, P::PLUM, P::CREAM, TeenBookworm}},
      // 50-60 kg
      {"Runner Headband",
       {P::SKIN_BROWN, Hair::Spiky, P::HAIR_BLACK, P::SUNFLOWER, P::NAVY, P::CORAL, Sleeves::Short,
        Legwear::Shorts, P::TOMATO, P::WHITE, RunnerHeadband}},
      {"Student Beret",
       {P::SKIN_LIGHT, Hair::Long, P::HAIR_BROWN, P::CREAM, P::PLUM, P::CHOCOLATE, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::TOMATO, StudentBeret}},
      {"Dancer Bun",
       {P::SKIN_PALE, Hair::Bun, P::HAIR_BLONDE, P::ROSE, P::LAVENDER, P::ROSE, Sleeves::Bare,
        Legwear::Tights, P::ROSE, P::WHITE, DancerBun}},
      {"Cyclist Helmet",
       {P::SKIN_TAN, Hair::Short, P::HAIR_CHESTNUT, P::MINT, P::CHARCOAL, P::SUNFLOWER,
        Sleeves::Short, Legwear::Shorts, P::SKY, P::WHITE, CyclistHelmet}},
      // 60-70 kg
      {"Office Tie",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_BLACK, P::WHITE, P::NAVY, P::CHOCOLATE, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::WHITE, OfficeTie}},
      {"Painter Smock",
       {P::SKIN_BROWN, Hair::Curly, P::HAIR_BROWN, P::TEAL, P::CHARCOAL, P::BROWN, Sleeves::Long,
        Legwear::Trousers, P::CREAM, P::CORAL, PainterSmock}},
      {"Gardener Straw Hat",
       {P::SKIN_TAN, Hair::Short, P::HAIR_GREY, P::OLIVE, P::KHAKI, P::BROWN, Sleeves::Short,
        Legwear::Trousers, P::STRAW, P::FOREST, GardenerStrawHat}},
      {"Barista Apron",
       {P::SKIN_PALE, Hair::Ponytail, P::HAIR_BLACK, P::CREAM, P::CHARCOAL, P::CHARCOAL,
        Sleeves::Short, Legwear::Trousers, P::FOREST, P::BROWN, BaristaApron}},
      // 70-80 kg
      {"Chef Toque",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_BROWN, P::WHITE, P::CHARCOAL, P::CHARCOAL,
        Sleeves::Long, Legwear::Trousers, P::WHITE, P::TOMATO, ChefToque}},
      {"Doctor Coat",
       {P::SKIN_DEEP, Hair::Short, P::HAIR_BLACK, P::SKY, P::NAVY, P::CHOCOLATE, Sleeves::Long,
        Legwear::Trousers, P::WHITE, P::CHARCOAL, DoctorCoat}},
      {"Pilot Cap",
       {P::SKIN_TAN, Hair::Short, P::HAIR_GREY, P::WHITE, P::NAVY, P::INK, Sleeves::Short,
        Legwear::Trousers, P::NAVY, P::GOLD, PilotCap}},
      {"Courier Bag",
       {P::SKIN_PALE, Hair::Short, P::HAIR_GINGER, P::CORAL, P::DENIM, P::WHITE, Sleeves::Short,
        Legwear::Shorts, P::SUNFLOWER, P::CHARCOAL, CourierBag}},
      // 80-100 kg
      {"Builder Hard Hat",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_BROWN, P::ORANGE, P::DENIM, P::BROWN, Sleeves::Short,
        Legwear::Trousers, P::SUNFLOWER, P::SILVER, BuilderHardHat}},
      {"Firefighter",
       {P::SKIN_BROWN, Hair::Short, P::HAIR_BLACK, P::CHARCOAL, P::CHARCOAL, P::INK, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::LEMON, Firefighter}},
      {"Farmer Overalls",
       {P::SKIN_TAN, Hair::Short, P::HAIR_BLONDE, P::CORAL, P::DENIM, P::BROWN, Sleeves::Long,
        Legwear::Trousers, P::DENIM, P::GOLD, FarmerOveralls}},
      {"Guard Beret",
       {P::SKIN_DEEP, Hair::Short, P::HAIR_BLACK, P::OLIVE, P::OLIVE, P::INK, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::GOLD, GuardBeret}},
      // 100-120 kg
      {"Wrestler Mask",
       {P::SKIN_TAN, Hair::None, P::HAIR_BLACK, P::SKY, P::SKY, P::WHITE, Sleeves::Bare,
        Legwear::Tights, P::SKY, P::SUNFLOWER, WrestlerMask}},
      {"Lumberjack Beard",
       {P::SKIN_LIGHT, Hair::Short, P::HAIR_GINGER, P::TOMATO, P::DENIM, P::BROWN, Sleeves::Long,
        Legwear::Trousers, P::TOMATO, P::CHARCOAL, LumberjackBeard}},
      {"Trucker Cap",
       {P::SKIN_BROWN, Hair::Short, P::HAIR_BROWN, P::KHAKI, P::DENIM, P::CHOCOLATE, Sleeves::Short,
        Legwear::Trousers, P::TEAL, P::WHITE, TruckerCap}},
      {"Baker Apron",
       {P::SKIN_PALE, Hair::Short, P::HAIR_GREY, P::LEMON, P::CHARCOAL, P::CHARCOAL, Sleeves::Short,
        Legwear::Trousers, P::WHITE, P::CORAL, BakerApron}},
      // 120-150 kg
      {"Strongman Moustache",
       {P::SKIN_LIGHT, Hair::None, P::HAIR_BLACK, P::CORAL, P::CHARCOAL, P::INK, Sleeves::Bare,
        Legwear::Trousers, P::INK, P::TOMATO, StrongmanMoustache}},
      {"Sumo Topknot",
       {P::SKIN_TAN, Hair::Topknot, P::HAIR_BLACK, P::SKIN_TAN, P::SKIN_TAN, P::SKIN_TAN,
        Sleeves::Bare, Legwear::Tights, P::NAVY, P::WHITE, SumoTopknot}},
      {"Rugby Prop",
       {P::SKIN_DEEP, Hair::Short, P::HAIR_BLACK, P::FOREST, P::WHITE, P::INK, Sleeves::Short,
        Legwear::Shorts, P::CHARCOAL, P::SUNFLOWER, RugbyProp}},
      {"Bear Costume",
       {P::SKIN_PALE, Hair::None, P::HAIR_BROWN, P::BROWN, P::BROWN, P::CHOCOLATE, Sleeves::Long,
        Legwear::Trousers, P::BROWN, P::CREAM, BearCostume}},
  };
  return models;
}

}  // namespace

// The search compares whole names, case included, and goes through the rows in order, so of two
// rows with the same name the first would win. The result refers into the static table and is not
// a copy. The weight class matters only for a name that is not found.
const CharacterLook& CharacterFeatures::LookOf(const std::string& name, int weightClass) {
  for (const Model& model : Models()) {
    if (model.name == name) {
      return model.look;
    }
  }
  // A name the table does not know yet wears the class's first look rather than nothing.
  const std::string& first =
      CharacterModelCatalogue::Models().at(static_cast<size_t>(weightClass)).front();
  // The catalogue gives a name and not a look, so the table is searched a second time. The class
  // must have at least one model for front() to be valid, and at() throws for a class out of
  // range, a negative one included.
  for (const Model& model : Models()) {
    if (model.name == first) {
      return model.look;
    }
  }
  // Reached when the class's first model has no row either; the table's very first look then
  // stands in, so the caller gets a valid reference in this case too.
  return Models().front().look;
}

}  // namespace liftload
