/*
 * Maps a policy's cache kind to an implementation: Software gets the software cache, any other
 * kind the plain one.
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

void FrameCache::Apply(const RenderPolicy& policy, std::unique_ptr<FrameCache>& cache) {
  if (!cache || policy.cache != cache->policy().cache) {
    // The new cache is built before the old one is destroyed.
    cache = Create(policy);
  } else {
    cache->SetPolicy(policy);
  }
}

}  // namespace liftload
