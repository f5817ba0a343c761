/*
 * Picks the cache the policy names: Software gets SoftwareFrameCache, and any other kind gets the
 * plain NoFrameCache.
 */
#include "backends/gl/frame_cache.h"

#include "backends/gl/no_frame_cache.h"
#include "backends/gl/software_frame_cache.h"

namespace liftload {

std::unique_ptr<FrameCache> FrameCache::Create(const RenderPolicy& policy) {
  if (policy.cache == FrameCacheKind::Software) {
    return std::make_unique<SoftwareFrameCache>(policy);
  }
  return std::make_unique<NoFrameCache>(policy);
}

}  // namespace liftload
