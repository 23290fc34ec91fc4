// Sets of rectangles, enough to find what a change of the layer stack
// uncovered.
#pragma once

#include <vector>

#include "platform/graphics.h"

namespace layers {

using RectList = std::vector<Rectangle>;

// `from` minus `cut`: up to four pieces per rectangle.
RectList Subtract(const RectList& from, const Rectangle& cut);
RectList Subtract(const RectList& from, const RectList& cut);

}  // namespace layers
