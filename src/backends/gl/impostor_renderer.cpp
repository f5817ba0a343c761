/*
 * Draws distant objects as flat textured squares instead of meshes. BeginFrame must come first,
 * since it drops pictures whose light, heading or height no longer fits; Collect then turns the
 * frame's impostor groups into units. Place finds or paints a unit's picture and queues a square
 * for it, and returns false when the object has to be drawn some other way. MarkPlaced reads the
 * queued squares, so it must run before Draw, which sends them to GL and empties the queue. Looks,
 * numbered by their index in looks_, tie units to pictures in the atlases.
 */
#include "backends/gl/impostor_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

#include "backends/gl/cache_shaders.h"

namespace liftload {

namespace {

// Pictures are drawn with the light as it falls on objects straight ahead of the camera, the
// camera's heading rounded to this, so that a camera turning a little keeps its pictures.
constexpr float AZIMUTH_STEP = glm::radians(15.0f);
// A slot has a little more room than the height of its size class, for the box's depth seen
// from above, and a width for the widest people.
constexpr float SLOT_ROOM = 1.1f;
constexpr float SLOT_ASPECT = 0.7f;
// An upper bound per size class, as pages are made only when needed. The atlas may settle for
// less: slots of 79 by 112 pixels in a 4096 texture fit 51 across and 36 down, so its capacity is
// 1836.
constexpr int SLOTS_WANTED = 2048;
// Looks are kept while they are few; a scene that keeps making new ones starts afresh.
constexpr std::size_t LOOKS_KEPT = 4096;
// Numbers that differ by less than float noise should name the same look; without the rounding,
// tiny changes in a matrix would each file a new look and paint new pictures.
constexpr float LOOK_PRECISION = 1e-4f;

float Rounded(float value) {
  return std::round(value / LOOK_PRECISION) * LOOK_PRECISION;
}

}  // namespace

// Builds both programs before judging either, so whyNot can carry the errors of both. It is
// written only on failure. The atlases are not tried here; PrepareAtlases makes them once there is
// a unit to draw.
std::unique_ptr<ImpostorRenderer> ImpostorRenderer::Create(std::string& whyNot) {
  ShaderProgram program(CacheShaders::IMPOSTOR_VERTEX, CacheShaders::IMPOSTOR_FRAGMENT);
  ShaderProgram overLayer(
      CacheShaders::IMPOSTOR_VERTEX,
      std::string(CacheShaders::LAYER_DEPTH_TEST) + CacheShaders::IMPOSTOR_FRAGMENT);
  if (!program.ok() || !overLayer.ok()) {
    whyNot = "impostor shaders do not build: " + program.error() + overLayer.error();
    return nullptr;
  }
  return std::unique_ptr<ImpostorRenderer>(
      new ImpostorRenderer(std::move(program), std::move(overLayer)));
}

// The vertex array remembers vertexBuffer_ as the source of both attributes, so Draw can replace
// the buffer's contents each time without pointing the attributes again.
ImpostorRenderer::ImpostorRenderer(ShaderProgram program, ShaderProgram overLayer)
    : program_(std::move(program)),
      overLayer_(std::move(overLayer)),
      vertexArray_(GlObject::VertexArray()),
      vertexBuffer_(GlObject::Buffer()) {
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
}

void ImpostorRenderer::BeginFrame(const CameraView& camera, const std::vector<float>& lightKey,
                                  glm::ivec2 drawableSize) {
  // The atlases compare this number with each slot's last use: a picture used under the current
  // number cannot be evicted, so it has to advance before anything is placed.
  ++frame_;
  paintedThisFrame_ = 0;
  placed_ = 0;
  squares_.clear();
  float heading = ImpostorView::Azimuth(camera.forward);
  // Rounds to the nearest step: a heading of 20 degrees gives 15 and one of 25 gives 30. The
  // pictures change only when the heading passes the middle between two steps.
  pictureAzimuth_ = std::round(heading / AZIMUTH_STEP) * AZIMUTH_STEP;
  std::vector<float> key = lightKey;
  key.push_back(pictureAzimuth_);
  slotHeightPerBelow_ = static_cast<float>(drawableSize.y) * SLOT_ROOM;
  key.push_back(slotHeightPerBelow_);
  // What all pictures depend on but the atlas keys leave out is held here: light, rounded heading
  // and slot height. The comparison is exact, so any change at all in the light discards every
  // picture.
  if (key != pictureKey_) {
    pictureKey_ = std::move(key);
    ClearPictures();
  }
  // Between frames, so that no look a unit of this frame refers to goes away.
  if (looks_.size() >= LOOKS_KEPT) {
    // Look ids are indices into looks_ and start again from 0, so the pictures must go as well;
    // otherwise an old picture would be found under an id that now names another object.
    lookIds_.clear();
    looks_.clear();
    ClearPictures();
  }
}

void ImpostorRenderer::ClearPictures() {
  for (std::unique_ptr<ImpostorAtlas>& atlas : atlases_) {
    if (atlas) {
      atlas->Clear();
    }
  }
}

int ImpostorRenderer::pictures() const {
  int count = 0;
  for (const std::unique_ptr<ImpostorAtlas>& atlas : atlases_) {
    count += atlas ? atlas->pictures() : 0;
  }
  return count;
}

// Class n holds objects up to below / RATIO^(SIZE_CLASSES - 1 - n) of the screen's height.
int ImpostorRenderer::SizeClassOf(float screenHeight, float below) {
  int sizeClass = SIZE_CLASSES - 1;
  float bound = below / SIZE_CLASS_RATIO;
  while (sizeClass > 0 && screenHeight < bound) {
    --sizeClass;
    bound /= SIZE_CLASS_RATIO;
  }
  return sizeClass;
}

// Gives a unit only to groups whose parts are all live and opaque, which are smaller on screen
// than their threshold and have a pose. Groups left out simply have no unit. The atlases are
// prepared at the end, when the largest threshold among the units is known.
std::vector<ImpostorRenderer::Unit> ImpostorRenderer::Collect(
    const Frame& frame, const CameraView& camera, const glm::mat4& view,
    const std::unordered_map<ItemId, const LitItem*>& live) {
  std::vector<Unit> units;
  glm::vec3 eye = camera.eye;
  float largestBelow = 0.0f;
  for (const ImpostorGroup& impostor : frame.impostors) {
    std::vector<LitItem> parts;
    bool allLiveAndOpaque = true;
    const LitItem* own = nullptr;  // the object's own mesh renderer, placed as the object is
    for (std::size_t i = impostor.firstPart; i < impostor.firstPart + impostor.partCount; ++i) {
      const ImpostorPart& part = frame.impostorParts[i];
      auto found = live.find(part.id);
      // The order of the tests matters: found is dereferenced only once it is known not to be the
      // end.
      allLiveAndOpaque = allLiveAndOpaque && found != live.end() && !found->second->seeThrough;
      if (!allLiveAndOpaque) {
        break;
      }
      // The part's own mesh, not the coarser one the distance picked, names the look.
      LitItem& piece = parts.emplace_back();
      piece.mesh = part.mesh;
      piece.model = part.placing;
      piece.tint = part.tint;
      piece.id = part.id;
      if (part.onGroupObject) {
        own = found->second;
      }
    }
    if (parts.empty() || !allLiveAndOpaque) {
      continue;
    }
    // A live mesh renderer on the object itself gives the placing actually drawn this frame, so it
    // takes precedence over the group's matrix.
    glm::mat4 objectToWorld = own != nullptr ? own->model : impostor.objectToWorld;
    Bounds box;
    int look = LookOf(objectToWorld, parts, box);
    Bounds world = box.Transformed(objectToWorld);
    float depth = (view * glm::vec4(world.center, 1.0f)).z;
    float screenHeight = camera.ScreenHeightFraction(world.size().y, depth);
    if (screenHeight >= impostor.below) {
      continue;
    }
    std::optional<ImpostorView::Pose> pose = ImpostorView::PoseOf(objectToWorld, world.center, eye);
    if (!pose) {
      continue;
    }
    largestBelow = std::max(largestBelow, impostor.below);
    Unit& unit = units.emplace_back();
    unit.look = look;
    unit.pose = *pose;
    unit.sizeClass = SizeClassOf(screenHeight, impostor.below);
    unit.centre = world.center;
    unit.sight = glm::normalize(world.center - eye);
    unit.world = world;
    for (const LitItem& part : parts) {
      unit.parts.push_back(part.id);
    }
  }
  if (!units.empty()) {
    PrepareAtlases(largestBelow);
  }
  return units;
}

// Slots are sized for the largest threshold seen and the window's height; a larger threshold or
// another height makes them again.
void ImpostorRenderer::PrepareAtlases(float largestBelow) {
  // Equality is needed for the window's height but not for the threshold, since slots made for a
  // larger threshold also hold smaller objects.
  bool fits = atlases_.front() && largestBelow <= atlasBelow_ &&
              slotHeightPerBelow_ == atlasSlotHeightPerBelow_;
  if (atlasRefused_ || fits) {
    return;
  }
  atlasBelow_ = largestBelow;
  atlasSlotHeightPerBelow_ = slotHeightPerBelow_;
  float classBelow = largestBelow;
  for (int n = SIZE_CLASSES - 1; n >= 0; --n) {
    // For a threshold of 0.1 and a window 1000 pixels high this is 110 + 2 = 112 pixels, and the
    // width below becomes 79. The 2 makes up for the one-pixel border the atlas keeps on each
    // side.
    glm::ivec2 slot{0, static_cast<int>(std::ceil(classBelow * slotHeightPerBelow_)) + 2};
    slot.x = static_cast<int>(std::ceil(static_cast<float>(slot.y) * SLOT_ASPECT));
    atlases_[static_cast<std::size_t>(n)] = ImpostorAtlas::Create(slot, SLOTS_WANTED);
    atlasRefused_ = atlasRefused_ || !atlases_[static_cast<std::size_t>(n)];
    classBelow /= SIZE_CLASS_RATIO;
  }
  // All classes or none: with the array empty, PictureFor returns nullptr for every unit, and the
  // flag stops the atlases from being tried again each frame.
  if (atlasRefused_) {
    atlases_ = {};
  }
}

// Finds or files the look of an object: its scale plus each part's placing, tint and mesh address,
// in order. Position and rotation are left out, so objects that differ only in those share a look.
// The box comes back in the object's own space. parts must not be empty.
int ImpostorRenderer::LookOf(const glm::mat4& objectToWorld, const std::vector<LitItem>& parts,
                             Bounds& box) {
  LookKey key;
  Look look;
  look.scale = {glm::length(glm::vec3(objectToWorld[0])), glm::length(glm::vec3(objectToWorld[1])),
                glm::length(glm::vec3(objectToWorld[2]))};
  for (int axis = 0; axis < 3; ++axis) {
    key.numbers.push_back(Rounded(look.scale[axis]));
  }
  for (const LitItem& part : parts) {
    key.numbers.insert(key.numbers.end(), &part.model[0][0], &part.model[0][0] + 16);
    key.numbers.insert(key.numbers.end(), &part.tint[0], &part.tint[0] + 4);
    key.meshes.push_back(part.mesh.get());
  }
  // Starts at 3 because the scale was rounded as it was added.
  for (std::size_t i = 3; i < key.numbers.size(); ++i) {
    key.numbers[i] = Rounded(key.numbers[i]);
  }
  auto found = lookIds_.find(key);
  if (found != lookIds_.end()) {
    box = looks_[static_cast<std::size_t>(found->second)].box;
    return found->second;
  }
  look.parts = parts;
  // Starting from the first part rather than an empty box keeps the object's origin out of the
  // bounds when no part reaches it.
  look.box = look.parts.front().mesh->bounds().Transformed(look.parts.front().model);
  for (const LitItem& part : look.parts) {
    look.box.Encapsulate(part.mesh->bounds().Transformed(part.model));
  }
  box = look.box;
  int id = static_cast<int>(looks_.size());
  looks_.push_back(std::move(look));
  lookIds_.emplace(std::move(key), id);
  return id;
}

bool ImpostorRenderer::Place(const Unit& unit, const PaintParts& paint) {
  const ImpostorAtlas::Picture* picture = PictureFor(unit, paint);
  if (picture == nullptr) {
    return false;
  }
  PushSquare(unit, *picture);
  ++placed_;
  return true;
}

// The result points into the atlas's slot list, which can move when a page is added, so it must be
// used before the next call; PushSquare copies what it needs.
const ImpostorAtlas::Picture* ImpostorRenderer::PictureFor(const Unit& unit,
                                                           const PaintParts& paint) {
  ImpostorAtlas* atlas = atlases_[static_cast<std::size_t>(unit.sizeClass)].get();
  if (atlas == nullptr) {
    return nullptr;
  }
  ImpostorAtlas::Key key{unit.look, unit.pose};
  if (const ImpostorAtlas::Picture* kept = atlas->Find(key, frame_)) {
    return kept;
  }
  // Checked after the lookup, so kept pictures cost nothing from the budget and only new ones are
  // put off to a later frame.
  if (paintedThisFrame_ >= picturesPerFrame) {
    return nullptr;
  }
  const Look& look = looks_[static_cast<std::size_t>(unit.look)];
  // Built from the pose, the rounded heading and the scale alone, never from the unit's position,
  // which is what lets units with the same look and pose share one picture.
  glm::mat4 model = ImpostorView::PictureModel(unit.pose, pictureAzimuth_, look.scale);
  glm::vec3 direction = ImpostorView::PictureDirection(unit.pose, pictureAzimuth_);
  glm::vec3 centre = glm::vec3(model * glm::vec4(look.box.center, 1.0f));
  ImpostorView::Frame frame = ImpostorView::FrameAround(PointsOf(look, model), centre, direction);
  std::optional<glm::mat4> viewProjection = atlas->BeginPicture(frame, centre, direction, frame_);
  if (!viewProjection) {
    return nullptr;
  }
  std::vector<LitItem> parts = look.parts;
  for (LitItem& part : parts) {
    part.model = model * part.model;
  }
  // Far back along the line of sight, so the rim light sees the parts as the camera does.
  paint(parts, *viewProjection, centre - direction * 1000.0f);
  ++paintedThisFrame_;
  return &atlas->EndPicture(key);
}

// Uses every vertex rather than the corners of the box, for a tighter frame and so more pixels on
// the object. The cost arises only when a picture is painted.
std::vector<glm::vec3> ImpostorRenderer::PointsOf(const Look& look, const glm::mat4& model) {
  std::vector<glm::vec3> points;
  for (const LitItem& part : look.parts) {
    glm::mat4 placed = model * part.model;
    for (const glm::vec3& position : part.mesh->positions) {
      points.push_back(glm::vec3(placed * glm::vec4(position, 1.0f)));
    }
  }
  return points;
}

// The picture's square stands across the line of sight through the object's centre.
void ImpostorRenderer::PushSquare(const Unit& unit, const ImpostorAtlas::Picture& picture) {
  glm::mat3 look = ImpostorView::LookRotation(unit.sight);
  auto corner = [&](float x, float y, float u, float v) {
    return Vertex{unit.centre + look[0] * x + look[1] * y, {u, v}};
  };
  const ImpostorView::Frame& f = picture.frame;
  Vertex a = corner(f.min.x, f.min.y, picture.uvMin.x, picture.uvMin.y);
  Vertex b = corner(f.max.x, f.min.y, picture.uvMax.x, picture.uvMin.y);
  Vertex c = corner(f.max.x, f.max.y, picture.uvMax.x, picture.uvMax.y);
  Vertex d = corner(f.min.x, f.max.y, picture.uvMin.x, picture.uvMax.y);
  squares_.push_back({picture.texture, unit.centre, {a, b, c, a, c, d}});
}

void ImpostorRenderer::MarkPlaced(TileMask& mask, const glm::mat4& viewProjection) const {
  for (const Square& square : squares_) {
    mask.AddBox(square.Box(), viewProjection);
  }
}

// Squares face the camera and hardly ever cross: drawn from the farthest, each covers what lies
// behind it. Only squares that overlap in the window need that order, so each joins the first
// run of its kind that comes after every run holding a farther square it overlaps.
std::vector<ImpostorRenderer::Run> ImpostorRenderer::RunsOf(std::vector<Drawn>& drawn) {
  std::stable_sort(drawn.begin(), drawn.end(),
                   [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });
  auto overlap = [](const glm::ivec4& a, const glm::ivec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
  };
  std::vector<Run> runs;
  std::vector<std::size_t> runOf(drawn.size(), 0);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    std::size_t earliest = 0;
    for (std::size_t farther = 0; farther < i; ++farther) {
      if (overlap(drawn[farther].pixels, drawn[i].pixels)) {
        earliest = std::max(earliest, runOf[farther]);
      }
    }
    // Joining the farther square's own run is enough, since a run keeps its squares farthest
    // first. Say A and C use one texture and B, between them in depth, another: if C overlaps
    // neither it joins A's run, but if it overlaps B it must open a third.
    std::size_t run = earliest;
    while (run < runs.size() && (runs[run].texture != drawn[i].square->texture ||
                                 runs[run].writesDepth != drawn[i].writesDepth)) {
      ++run;
    }
    if (run == runs.size()) {
      runs.push_back({drawn[i].square->texture, drawn[i].writesDepth, {}});
    }
    runs[run].squares.push_back(&drawn[i]);
    runOf[i] = run;
  }
  return runs;
}

Bounds ImpostorRenderer::Square::Box() const {
  glm::vec3 lo = corners[0].position;
  glm::vec3 hi = lo;
  for (const Vertex& corner : corners) {
    lo = glm::min(lo, corner.position);
    hi = glm::max(hi, corner.position);
  }
  return Bounds::FromMinMax(lo, hi);
}

void ImpostorRenderer::Draw(const glm::mat4& viewProjection, const LayerTarget* layer,
                            const TileMask& depthWanted, TileMask* depthWritten) {
  if (placed_ == 0) {
    return;
  }
  const ShaderProgram& program = layer != nullptr ? overLayer_ : program_;
  program.Use();
  program.Set("uViewProjection", viewProjection);
  program.Set("uPictures", 0);
  if (layer != nullptr) {
    program.Set("uLayerDepth", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, layer->depthTexture());
  }
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
  std::vector<Drawn> drawn;
  drawn.reserve(squares_.size());
  for (const Square& square : squares_) {
    glm::vec4 clip = viewProjection * glm::vec4(square.centre, 1.0f);
    TileMask::Rect pixels = depthWanted.PixelsOf(square.Box(), viewProjection);
    bool writes = depthWanted.AnyMarked(pixels);
    if (writes && depthWritten != nullptr) {
      depthWritten->Add(pixels);
    }
    // Keeps a pointer into squares_, and the runs in turn point into drawn, so neither may change
    // until the corners have been copied out.
    drawn.push_back({clip.z / clip.w, writes, pixels, &square});
  }
  std::vector<Run> runs = RunsOf(drawn);
  // The corners are laid out in run order, so each run is one unbroken range of the buffer and
  // needs a single draw call.
  corners_.clear();
  for (const Run& run : runs) {
    for (const Drawn* square : run.squares) {
      corners_.insert(corners_.end(), square->square->corners.begin(),
                      square->square->corners.end());
    }
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners_.size() * sizeof(Vertex)),
               corners_.data(), GL_STREAM_DRAW);
  draws_ = 0;
  GLint first = 0;
  for (const Run& run : runs) {
    auto count = static_cast<GLsizei>(run.squares.size() * 6);
    glDepthMask(run.writesDepth ? GL_TRUE : GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, first, count);
    ++draws_;
    first += count;
  }
  squares_.clear();
  // The mask also governs depth clears, so leaving it off after the last run would stop a later
  // glClear from resetting depth.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  if (layer != nullptr) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
  }
}

}  // namespace liftload
