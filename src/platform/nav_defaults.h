#pragma once

namespace liftload {

// The navigation settings an agent starts with and the navigation mesh is built for, in one
// place. Distances are world units (a character is a little under two units tall).

// Agents.
inline constexpr float NAV_AGENT_SPEED = 3.5f;            // units per second, top walking speed
inline constexpr float NAV_AGENT_ACCELERATION = 8.0f;     // units per second per second
inline constexpr float NAV_AGENT_ANGULAR_SPEED = 360.0f;  // degrees per second: people turn briskly
inline constexpr float NAV_AGENT_STOPPING_DISTANCE = 0.0f;  // units short of the goal
inline constexpr float NAV_AGENT_RADIUS = 0.3f;             // units, the footprint's radius
inline constexpr float NAV_AGENT_HEIGHT = 1.8f;             // units

// The mesh: built for agents of NAV_AGENT_RADIUS, so that their middle keeps that far from
// every edge of the floor.
inline constexpr float NAV_MESH_CELL_SIZE = 0.1f;  // units, across the floor
// Recast puts the surface up to a cell height above the floor: keep it a hair.
inline constexpr float NAV_MESH_CELL_HEIGHT = 0.02f;  // units, upwards
inline constexpr float NAV_MESH_MAX_CLIMB = 0.3f;     // units, the highest step an agent takes
inline constexpr float NAV_MESH_MAX_SLOPE = 45.0f;    // degrees from level

// The crowd: every agent of a scene walks in one crowd of at most this many (agents beyond it
// stand still until a place frees up). The building's demo keeps well under a hundred.
inline constexpr int NAV_CROWD_CAPACITY = 256;       // agents
inline constexpr float NAV_CROWD_MAX_RADIUS = 1.0f;  // units, the widest agent the crowd expects

}  // namespace liftload
