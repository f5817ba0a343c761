#pragma once

namespace liftload {

// Which frame cache draws the frames, chosen once from what the window is found to be.
enum class FrameCacheKind {
  None,      // every frame drawn whole, every object from its meshes: the plain path
  Software,  // the shortcuts that pay off where every pixel and triangle costs processor time
};

// How the renderers draw: which frame cache, what was found out about the window, and the
// shortcuts that may be taken. The window backend chooses it once, when it has seen the context;
// a test or a benchmark changes a field to compare a shortcut with the drawing it spares.
struct RenderPolicy {
  FrameCacheKind cache = FrameCacheKind::None;  // who draws, chosen from the probe of the context
  bool windowKeepsFrames =
      false;  // found at start: the back buffer holds the last frame after a swap
  bool windowKeepsDepth = false;  // found at start: and its depth too
  bool x11Window = false;         // an X11 window, whose back buffer GLX may copy in parts
  bool settledLayer = true;       // software cache: what stands still is drawn once and copied back
  bool impostors = true;          // software cache: small walking figures drawn as pictures
  bool partialFrames = true;      // software cache: a kept frame drawn again only where it changed
  bool partialPresents = true;    // software cache: a frame drawn in parts shown in those parts
  bool splitShapes = true;        // UI: rounded shapes cut into a flat middle and shaded edges
  bool fetchTextTexels = true;    // UI: text read texel by texel instead of through the filter
  bool regroupCommands = true;    // UI: quads that cannot overlap gathered into shared draws
};

}  // namespace liftload
