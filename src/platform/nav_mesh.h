#pragma once

#include <memory>
#include <vector>

#include "platform/bounds.h"
#include "platform/nav_defaults.h"
#include "platform/nav_mesh_source.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace liftload {

// The walkable floor as Detour's polygons, built once by Recast from floor triangles. Queries
// snap points onto it and find paths over it; the crowd walks its agents on it.
class NavMesh {
 public:
  // The agent the mesh is shaped for: its middle keeps agentRadius from every floor edge and
  // obstacle, and it steps up at most maxClimb.
  struct Settings {
    float cellSize = NAV_MESH_CELL_SIZE;
    float cellHeight = NAV_MESH_CELL_HEIGHT;
    float agentRadius = NAV_AGENT_RADIUS;
    float agentHeight = NAV_AGENT_HEIGHT;
    float maxClimb = NAV_MESH_MAX_CLIMB;
    float maxSlope = NAV_MESH_MAX_SLOPE;
  };

  // Every polygon carries this flag; the queries walk on nothing else.
  static constexpr unsigned short WALKABLE_FLAG = 1;

  // Nullptr when the triangles leave no walkable polygon (none given, or all narrower than an
  // agent).
  static std::unique_ptr<NavMesh> Build(const NavMeshSource& source, const Settings& settings);
  static std::unique_ptr<NavMesh> Build(const NavMeshSource& source) {
    return Build(source, Settings{});
  }

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The point of the mesh nearest the given one, however far off it lies.
  glm::vec3 NearestPoint(const glm::vec3& point) const;
  // Whether the point lies on the mesh, within tolerance across and maxClimb up or down.
  bool Contains(const glm::vec3& point, float tolerance = 0.01f) const;
  // The corners of the shortest walk from the point of the mesh nearest `from` towards the one
  // nearest `to`, both ends included; where `to` cannot be reached, the walk ends at the
  // reachable point nearest it.
  std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to) const;

  int polygonCount() const { return polygonCount_; }
  Bounds bounds() const { return bounds_; }
  const Settings& settings() const { return settings_; }

  // Detour's dtPolyRef (32 bits, as Debian builds Detour; nav_mesh.cpp checks they agree): the
  // game sees no Detour header, the crowd's source includes them itself.
  using PolyRef = unsigned int;

  // For the crowd and other Detour code.
  dtNavMesh& detourMesh() const { return *mesh_; }
  dtNavMeshQuery& query() const { return *query_; }
  const dtQueryFilter& filter() const { return *filter_; }
  // The polygon under the nearest point, with the point; ref 0 when the mesh is empty.
  PolyRef Snap(const glm::vec3& point, glm::vec3& nearest) const;

 private:
  struct DetourDeleter {
    void operator()(dtNavMesh* mesh) const;
    void operator()(dtNavMeshQuery* query) const;
  };

  NavMesh() = default;

  std::unique_ptr<dtNavMesh, DetourDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, DetourDeleter> query_;
  std::unique_ptr<dtQueryFilter> filter_;
  Settings settings_;
  Bounds bounds_;
  int polygonCount_ = 0;
};

}  // namespace liftload
