/*
 * Points a camera-space canvas at a camera, at start and again on request, and keeps chosen
 * objects across scene loads.
 */
#include "screens/CheckCanvasCamera.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

void CheckCanvasCamera::Start() {
  // Replaces whatever the field held; without a Canvas on this object it becomes null, and
  // SetWorldCamera then leaves everything alone.
  canvas = GetComponent<Canvas>();
  if (!canvas) return;
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = Camera::main();
}

void CheckCanvasCamera::SetWorldCamera() {
  Camera* first = World::Current().FindObjectOfType<Camera>();
  if (canvas && canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera) canvas->worldCamera = first;
}

void DontDesttroyGO::Start() { World::Current().DontDestroyOnLoad(gameObject()); }

TAVORO_COMPONENT(CheckCanvasCamera, "") {
  t.Field("canvas", &CheckCanvasCamera::canvas);
  t.Method("SetWorldCamera", &CheckCanvasCamera::SetWorldCamera);
}
TAVORO_COMPONENT(DontDesttroyGO, "") {}

}  // namespace Tavoro
