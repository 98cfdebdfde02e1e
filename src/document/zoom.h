#pragma once

namespace qb {

inline constexpr int kZoomMin = 20;
inline constexpr int kZoomMax = 1000;
inline constexpr int kZoomStep = 10;
inline constexpr int kZoomNormal = 100;

// The zoom after Increase or Decrease; unchanged at the limits.
int increasedZoom(int zoomPercent);
int decreasedZoom(int zoomPercent);

}  // namespace qb
