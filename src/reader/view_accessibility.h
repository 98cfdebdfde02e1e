#pragma once

namespace qb {

// Lets assistive technology see into the views that paint their content themselves: the
// notebook overview as a list whose items are its cells (named by their titles, described
// by their texts) and the drawing viewer as a canvas whose items are the drawing's text
// blocks. Call once before the first window is shown.
void installViewAccessibility();

}  // namespace qb
