#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/frame.h"

namespace liftload {

class Camera;
class Canvas;
class GameObject;
class Graphic;
class Image;
class Impostor;
class MeshRenderer;
class NoticeToast;
class Scene;
class Text;

// Describes the scene as it stands for a front end to draw: the enabled cameras but the UI's,
// by depth, each with the meshes it sees; the scene's light; the impostor groups; the UI
// canvases back to front. It decides the UI's look: a button's pressed and unpressable tints,
// the grey wash of everything on an unpressable button, and which shadows are cast. Its lists
// are kept from frame to frame, so a frame like the last one allocates nothing.
class FrameBuilder {
 public:
  // Writes the frame over `frame`, for a screen of this size in pixels, with the notice shown
  // now (if any) over the UI.
  void Build(const Scene& scene, glm::ivec2 screen, Frame& frame,
             const NoticeToast* notice = nullptr);

 private:
  // The renderer's item id, given on first sight.
  static ItemId IdOf(const MeshRenderer& renderer);
  // The colour a graphic is drawn in: its own, tinted by the button or toggle that shows its
  // state through it, and washed towards grey on an unpressable one.
  static glm::vec4 ColorOf(const Graphic& graphic);
  void AddCameras(const Scene& scene, glm::ivec2 screen, Frame& frame);
  static void AddLitItems(const Scene& scene, const Camera& camera, CameraView& seen, Frame& frame);
  static void AddImpostors(const Scene& scene, Frame& frame);
  static void AddParts(const Impostor& impostor, const GameObject& object, Frame& frame);
  void AddUi(const Scene& scene, Frame& frame);
  // The notice over everything else, its text wrapped and shrunk to fit the screen.
  static void AddNotice(const NoticeToast& notice, glm::ivec2 screen, Frame& frame);
  static void AddGraphic(const Graphic& graphic, Frame& frame);
  static void AddImage(const Image& image, UiQuad& quad, float scale);
  static void AddText(const Text& text, UiQuad& quad, float scale);

  std::vector<Camera*> cameras_;
  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> graphics_;
};

}  // namespace liftload
