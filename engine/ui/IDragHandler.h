#pragma once

#include "engine/core/Math.h"

namespace Tavoro {

// A component that takes pointer drags and wheel turns (scroll lists). UiInput routes to the
// nearest handler up the hierarchy from what a press hits, and a handler's node catches presses
// anywhere inside its rectangle, as a graphic would, so the gaps between its children drag too.
// Points are in canvas units (origin at the canvas centre, y up). All calls come on the main
// thread, between frames or from the frame's scheduler step.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // A press inside the handler. True when the press stopped a motion (catching a fling): the
  // press must then not tap what lies under it.
  virtual bool OnPointerPress(Vec2 canvasPoint) = 0;
  // Whether the handler takes a drag whose first movement (from the press point) is this; a
  // handler refusing it lets an outer handler have it.
  virtual bool AcceptsDrag(Vec2 movement) = 0;
  // The pointer moved while this handler owns the drag.
  virtual void OnDrag(Vec2 canvasPoint) = 0;
  // The pointer went up; `dragged` tells whether this handler owned a drag.
  virtual void OnPointerRelease(Vec2 canvasPoint, bool dragged) = 0;
  // Wheel notches: y > 0 turned away from the user, x > 0 to the right. True when consumed.
  virtual bool OnWheel(Vec2 notches) = 0;
};

}  // namespace Tavoro
