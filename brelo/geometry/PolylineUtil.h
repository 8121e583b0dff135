#pragma once

#include <vector>

#include "brelo/geometry/Vector.h"

namespace brelo {

class CurveConnected;

// Arcs are in degrees and run from their start towards growing angles, wrapping through
// 360 when the start is not below the end. Results are flat lists of (start, end) pairs
// inside [0, 360].

// The overlap of the arcs [a0, a1] and [b0, b1]; out is cleared first. Arcs that only
// touch give nothing; a single angle (a0 equal to a1) meets an arc it lies on.
void intersectAngleRanges(float a0, float a1, float b0, float b1, std::vector<float>* out);

// The union of the overlaps of every arc of a with every arc of b; out is replaced and
// may be a or b itself. Zero-length overlaps vanish.
void intersectAngleRangeSets(const std::vector<float>& a, const std::vector<float>& b,
                             std::vector<float>* out);

// Thins a closed outline traced from pixels: a vertex is started only where no direction
// from the last vertex passes within radius of every point since it. out's points are
// replaced by the result and its loop flag is set.
void simplifyOutline(float radius, const std::vector<Vector>& outline, CurveConnected* out);

// Appends the points of the closed ring that do not lie exactly on the segment between
// their two ring neighbours.
void removeCollinearPoints(const std::vector<Vector>& ring, std::vector<Vector>* out);

// Appends the outline of the regular polygon with the given centre and first vertex,
// every edge sampled samplesPerEdge times, closed by the first vertex. negativeAngles
// turns the vertices the other way round. Always true.
bool makeRegularPolygonPoints(int samplesPerEdge, const Vector& centre, const Vector& firstVertex, int sides,
                              bool negativeAngles, std::vector<Vector>* out);

}  // namespace brelo
