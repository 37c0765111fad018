#pragma once
// Boundary cells around the body. A void cell next to exactly one surface cell becomes a
// ghost cell that carries the boundary value of that face (kind 3 temperature, 4 heat flux,
// 11 time function); a void cell next to two or more surface cells becomes an internal-corner
// cell (100) whose faces are kept in the face lists. During the preparation CondX/Y/Z hold
// face resistances per unit area (m²·K/W); the boundary faces of temperature and function
// conditions get the surface resistance added.

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// Makes every void cell with two or more surface-cell neighbours an internal-corner cell and
// lists its faces. With log: the info-log lines, and more than MaxFaceEntries faces in all
// sets PreparationFailed with a warning box. Returns the number of faces found.
int FindInternalCorners(State& state, platform::Diagnostics& diagnostics, bool log);

// Makes the void cell (a, b, c) an internal-corner cell when two or more of its face
// neighbours inside the grid are surface cells, and appends one face entry per such neighbour.
// Returns the number of faces found (0 when the cell stays void).
int AddCornerCell(State& state, int a, int b, int c);

// Every exposed face of every surface cell gets boundary-condition type 1.
void SetDefaultGhosts(State& state, bool withConductances);

// Gives the cell (a, b, c) next to a surface cell the boundary value (°C or W/m²) and kind
// (0 heat flow, 1 temperature, 3 time function) of type 1 along axis 'X', 'Y' or 'Z'. Side
// '+': the surface cell lies at the low side (a−1 …), '-': at the high side (a+1 …). A void
// cell becomes a ghost; a corner cell keeps its kind. With conductances, the face of a
// temperature or function condition gets the material half plus type 1's surface resistance.
void SetGhostCell(State& state, int a, int b, int c, char side, char axis, float value, int kind,
                  bool withConductances);

// Applies the boundary-condition surfaces to the ghost cells on their planes (a later surface
// wins), marks the temperature types in use and, with conductances, adds the surface
// resistance to every face of the plane that is not inside the body.
void ApplyBCPlanes(State& state, bool withConductances);

}  // namespace fento
