#pragma once

#include "engine/scene/Scene.h"

namespace Tavoro {

// The game's scenes and how each is loaded.
class SwitchScene {
 public:
  static constexpr const char* kHome = "Home";
  static constexpr const char* kGameplay = "Gameplay";
  static constexpr const char* kChapter = "Chapter";
  static constexpr const char* kLevel = "Level";

  // Replace every loaded scene, effective from the next frame.
  static void LoadGameplay();
  static void LoadHome();
  static void LoadChapter();
  static void LoadLevel();
  // Replace every loaded scene in the background.
  static AsyncOperationPtr LoadLevelAsync();
  static AsyncOperationPtr LoadChapterAsync();
  static AsyncOperationPtr LoadHomeAsync();
  static AsyncOperationPtr LoadGameplayAsync();
  // Add to the loaded scenes in the background.
  static AsyncOperationPtr LoadGameplayAsyncMulti();
  static AsyncOperationPtr LoadHomeAsyncMulti();
  static AsyncOperationPtr LoadLevelAsyncMulti();
};

}  // namespace Tavoro
