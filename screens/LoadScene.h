#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/time/Routine.h"

namespace Tavoro {

class GameObject;
class LoadingPopup;
struct Prefab;

// The boot screen's controller: readies the profile, counts the play day, starts the home tune,
// then plays the intro on the very first start (and goes on to the first level) or shows the
// loading bar (and goes on to the home screen).
class LoadScene : public Component {
 public:
  // When false the transitions at the end of the intro and of the loading bar load no scene.
  bool autoLoadSceneWhenStart = false;
  static constexpr const char* pathLoading = "Prefabs/Loading";
  static constexpr const char* pathAnimIntro = "Prefabs/AnimIntro";
  static constexpr const char* pathIntroBoxUI = "Prefabs/IntroUIBox";
  // The splash logo, removed once the first template is placed.
  GameObject* logo = nullptr;
  // Templates of the developer actions.
  std::string pathFileResoucre = "Prefabs/Loading";
  std::string pathFileResoucreForCam = "Prefabs/AnimIntro";

  // Places the intro box over the boot canvas.
  void LoadIntroUiController(const std::shared_ptr<Prefab>& asyncObject);

  // Developer actions.
  void TryToLoadFromResourceSetUI();
  void TryToLoadFromResourceSetCam();
  void ClearResourceUnuse();

  // The loading screen placed by the loading road (none before, or when it could not be made).
  LoadingPopup* loadingPopup() const { return loading_; }

  void Awake() override;
  void Start() override;

 private:
  Routine LoadingRoad();
  Routine IntroRoad();
  // Loads a template in the background; `slot` receives it (none when it cannot be loaded) and
  // `done` turns true. A missing template is logged once here.
  void LoadTemplate(const char* path, std::shared_ptr<std::shared_ptr<Prefab>> slot, std::shared_ptr<bool> done);
  void OnLoadingFull();
  void GoToGameplay();
  void DestroyLogo();
  GameObject* Camera() const;

  LoadingPopup* loading_ = nullptr;
  // The loading screen's own life, for work that must stop with it.
  Lifetime loadingLife_;
};

}  // namespace Tavoro
