/*
 * Turns floor triangles into a voxel grid, then into convex polygons, then into a Detour mesh that
 * answers nearest-point and path queries. Build drives this once: MakeConfig converts world units
 * into cells, BuildRecastMeshes runs Recast's stages in their fixed order, and Detour packs the
 * result into the data block its mesh walks on. Failure at any stage ends in a null mesh, not a
 * partial one. Afterwards the queries share one Detour query object and one filter, and both
 * Contains and FindPath go through Snap, which turns a free point into a polygon reference.
 */
#include "platform/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <cmath>
#include <optional>
#include <type_traits>

namespace liftload {

// Snap hands Detour's reference out as a PolyRef, so a Detour built with 64-bit references would
// lose bits here without this check.
static_assert(std::is_same_v<NavMesh::PolyRef, dtPolyRef>,
              "NavMesh::PolyRef must be Detour's polygon reference");

namespace {

// One overloaded deleter serves every Recast type, so each early return below frees whatever has
// been allocated so far.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Enough search nodes for a path across every polygon of a building's floor.
constexpr int QUERY_NODES = 2048;
// Caps both the polygons and the corners of a path in FindPath. A longer route is cut off at its
// far end, and FindPath then treats it like one whose goal is out of reach.
constexpr int MAX_PATH_POLYS = 256;
// Six is also Detour's own limit per polygon; dtCreateNavMeshData refuses more.
constexpr int VERTS_PER_POLY = 6;

// Recast counts in cells. Height and radius round up, so the agent is never taken for smaller than
// it is, and climb rounds down, so no step above the limit passes. The defaults give 1.8 / 0.02 =
// 90 cells of height, 0.3 / 0.02 = 15 of climb and 0.3 / 0.1 = 3 of radius. The grid's bounds and
// size stay zero until Build fills them in.
rcConfig MakeConfig(const NavMesh::Settings& s) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;      // cells: smaller islands are dropped
  cfg.mergeRegionArea = 20 * 20;  // cells: smaller regions join their neighbours
  cfg.maxVertsPerPoly = VERTS_PER_POLY;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  return cfg;
}

// The polygon mesh of the floor, or nullptr when Recast finds nothing to walk on.
struct RecastMeshes {
  RecastPtr<rcPolyMesh> poly;
  RecastPtr<rcPolyMeshDetail> detail;
};

bool Rasterise(rcContext& ctx, rcConfig& cfg, const NavMeshSource& source, rcHeightfield& solid) {
  const auto* verts = reinterpret_cast<const float*>(source.vertices.data());
  const int nverts = static_cast<int>(source.vertices.size());
  std::vector<int> tris(source.indices.begin(), source.indices.end());
  const int ntris = source.triangleCount();
  if (!rcCreateHeightfield(&ctx, solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                           cfg.ch)) {
    return false;
  }
  // Triangles start as unwalkable and the next call marks just those within the slope limit. It
  // judges by the upward part of the normal, so a triangle wound to face down stays unwalkable.
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, solid,
                            cfg.walkableClimb)) {
    return false;
  }
  // This filter only adds walkable spans (low steps and kerbs), while the next two only remove
  // them (ledges, low ceilings). Run later, it could bring back spans they had ruled out.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, solid);
  return true;
}

std::optional<RecastMeshes> BuildRecastMeshes(const NavMeshSource& source, rcConfig& cfg) {
  // False turns off Recast's logging and timers.
  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !Rasterise(ctx, cfg, source, *solid)) {
    return std::nullopt;
  }
  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return std::nullopt;
  }
  // The compact field holds all that later stages need, so the larger grid's memory can go early.
  solid.reset();
  // Obstacles are cut out before the erosion, so that agents keep their radius from them too.
  for (const Bounds& box : source.obstacles) {
    glm::vec3 lo = box.min();
    glm::vec3 hi = box.max();
    rcMarkBoxArea(&ctx, &lo.x, &hi.x, RC_NULL_AREA, *chf);
  }
  // Regions grow from the distance field, which must therefore be built after the erosion. The 0
  // is the border size: the floor is a single tile with no neighbours.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return std::nullopt;
  }
  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return std::nullopt;
  }
  RecastMeshes meshes{RecastPtr<rcPolyMesh>(rcAllocPolyMesh()),
                      RecastPtr<rcPolyMeshDetail>(rcAllocPolyMeshDetail())};
  if (!meshes.poly || !meshes.detail ||
      !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *meshes.poly) ||
      !rcBuildPolyMeshDetail(&ctx, *meshes.poly, *chf, cfg.detailSampleDist,
                             cfg.detailSampleMaxError, *meshes.detail)) {
    return std::nullopt;
  }
  if (meshes.poly->npolys == 0) {
    return std::nullopt;
  }
  // Polygons without a flag are filtered out of every query, as if the floor were not there.
  for (int i = 0; i < meshes.poly->npolys; ++i) {
    meshes.poly->flags[i] = meshes.poly->areas[i] != RC_NULL_AREA ? NavMesh::WALKABLE_FLAG : 0;
  }
  return meshes;
}

}  // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}

void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}

// Defined here because the header only forward-declares dtQueryFilter, whose deletion needs the
// full type. Members die in reverse order, so the query goes before the mesh it points to.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshSource& source, const Settings& settings) {
  if (source.triangleCount() == 0) {
    return nullptr;
  }
  rcConfig cfg = MakeConfig(settings);
  rcCalcBounds(reinterpret_cast<const float*>(source.vertices.data()),
               static_cast<int>(source.vertices.size()), cfg.bmin, cfg.bmax);
  // A flat floor has no height: give the box room for an agent standing on it, and a margin
  // of cells all round (a box without depth would be a grid without cells).
  const float margin = settings.cellSize * 2.0f;
  // With the defaults, a flat floor at height 0 spanning 0 to 10 gets a box from -0.2 to 10.2
  // across and -0.04 to 1.84 upwards, which is 104 cells a side. The grid size must be computed
  // after this padding.
  cfg.bmin[0] -= margin;
  cfg.bmin[2] -= margin;
  cfg.bmax[0] += margin;
  cfg.bmax[2] += margin;
  cfg.bmin[1] -= settings.cellHeight * 2.0f;
  cfg.bmax[1] += settings.agentHeight + settings.cellHeight * 2.0f;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  std::optional<RecastMeshes> meshes = BuildRecastMeshes(source, cfg);
  if (!meshes) {
    return nullptr;
  }
  const rcPolyMesh& poly = *meshes->poly;
  const rcPolyMeshDetail& detail = *meshes->detail;
  dtNavMeshCreateParams params{};
  params.verts = poly.verts;
  params.vertCount = poly.nverts;
  params.polys = poly.polys;
  params.polyAreas = poly.areas;
  params.polyFlags = poly.flags;
  params.polyCount = poly.npolys;
  params.nvp = poly.nvp;
  params.detailMeshes = detail.meshes;
  params.detailVerts = detail.verts;
  params.detailVertsCount = detail.nverts;
  params.detailTris = detail.tris;
  params.detailTriCount = detail.ntris;
  // Detour takes these in world units, not in the cells Recast was given.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  // Polygon vertices are stored as cell counts from this corner; cs and ch scale them back to
  // world units.
  rcVcopy(params.bmin, poly.bmin);
  rcVcopy(params.bmax, poly.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    return nullptr;
  }
  std::unique_ptr<NavMesh> nav(new NavMesh());
  nav->mesh_.reset(dtAllocNavMesh());
  // DT_TILE_FREE_DATA hands the data block to the mesh only when init succeeds. Until then it
  // belongs to this function, hence the dtFree here and none on the later failure path.
  if (!nav->mesh_ || dtStatusFailed(nav->mesh_->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  nav->query_.reset(dtAllocNavMeshQuery());
  if (!nav->query_ || dtStatusFailed(nav->query_->init(nav->mesh_.get(), QUERY_NODES))) {
    return nullptr;
  }
  nav->filter_ = std::make_unique<dtQueryFilter>();
  nav->filter_->setIncludeFlags(WALKABLE_FLAG);
  nav->settings_ = settings;
  // This is the padded grid's box, so it is somewhat larger than the floor itself.
  nav->bounds_ = Bounds::FromMinMax({poly.bmin[0], poly.bmin[1], poly.bmin[2]},
                                    {poly.bmax[0], poly.bmax[1], poly.bmax[2]});
  nav->polygonCount_ = poly.npolys;
  return nav;
}

// For a mesh centred on x = 0 with extent 5 and a point at x = 20, the half size is 20 + 5 + 1 =
// 26, so the search spans -6 to 46 and covers the whole mesh.
NavMesh::PolyRef NavMesh::Snap(const glm::vec3& point, glm::vec3& nearest) const {
  // A search box that takes in the whole mesh from wherever the point lies, so that even a
  // point far off the floor finds the floor's nearest point.
  glm::vec3 half = glm::abs(point - bounds_.center) + bounds_.extents + glm::vec3(1.0f);
  dtPolyRef ref = 0;
  // Detour leaves the output alone when it finds no polygon, so the point itself is the fallback,
  // and NearestPoint returns it unchanged.
  nearest = point;
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &half.x, filter_.get(), &ref, &nearest.x))) {
    return 0;
  }
  return ref;
}

glm::vec3 NavMesh::NearestPoint(const glm::vec3& point) const {
  glm::vec3 nearest;
  Snap(point, nearest);
  return nearest;
}

bool NavMesh::Contains(const glm::vec3& point, float tolerance) const {
  glm::vec3 nearest;
  if (Snap(point, nearest) == 0) {
    return false;
  }
  // Height is judged apart from the distance across: by default a point 0.25 above open floor
  // counts as on it, one 0.5 above does not (0.3 + 0.01 allowed).
  glm::vec2 across{nearest.x - point.x, nearest.z - point.z};
  return glm::length(across) <= tolerance &&
         std::abs(nearest.y - point.y) <= settings_.maxClimb + tolerance;
}

std::vector<glm::vec3> NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to) const {
  glm::vec3 start;
  glm::vec3 end;
  dtPolyRef startRef = Snap(from, start);
  dtPolyRef endRef = Snap(to, end);
  if (startRef == 0 || endRef == 0) {
    return {};
  }
  std::vector<dtPolyRef> polys(MAX_PATH_POLYS);
  int polyCount = 0;
  // The status is not consulted: a partial search still yields usable polygons, and the count and
  // last polygon tell the cases apart.
  query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys.data(), &polyCount,
                   MAX_PATH_POLYS);
  if (polyCount == 0) {
    return {};
  }
  if (polys[static_cast<size_t>(polyCount) - 1] != endRef) {
    // Out of reach: make for the nearest point of the last polygon the search got to.
    glm::vec3 wanted = end;
    query_->closestPointOnPoly(polys[static_cast<size_t>(polyCount) - 1], &wanted.x, &end.x,
                               nullptr);
  }
  std::vector<glm::vec3> corners(MAX_PATH_POLYS);
  int cornerCount = 0;
  // Pulls the route taut through the polygons, keeping only the points where it bends. A clear
  // straight walk gives two corners, the start and the end.
  query_->findStraightPath(&start.x, &end.x, polys.data(), polyCount, &corners[0].x, nullptr,
                           nullptr, &cornerCount, MAX_PATH_POLYS);
  corners.resize(static_cast<size_t>(cornerCount));
  return corners;
}

}  // namespace liftload
