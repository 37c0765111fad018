#pragma once
// The pen styles of the program's drawing canvases (the drawing, the 3-D and 2-D views): the
// model emits lines in one of these, and each painter maps them to its own pens.

namespace fento {

enum class PenStyle { Solid, Dashed, Dotted };

}  // namespace fento
