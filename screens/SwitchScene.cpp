/*
 * Thin wrappers that turn each scene change into a single call on the current world, so callers
 * never pass scene names or load flags themselves.
 */
#include "screens/SwitchScene.h"

#include "engine/scene/World.h"

namespace Tavoro {

// Nothing is returned to wait on, and the caller's remaining code still runs in the old scene.
void SwitchScene::LoadGameplay() { World::Current().LoadScene(kGameplay); }
void SwitchScene::LoadHome() { World::Current().LoadScene(kHome); }
void SwitchScene::LoadChapter() { World::Current().LoadScene(kChapter); }
void SwitchScene::LoadLevel() { World::Current().LoadScene(kLevel); }
// The false flag makes the load replace the loaded scenes; the returned operation is what a
// waiting switch needs.
AsyncOperationPtr SwitchScene::LoadLevelAsync() { return World::Current().LoadSceneAsync(kLevel, false); }
AsyncOperationPtr SwitchScene::LoadChapterAsync() { return World::Current().LoadSceneAsync(kChapter, false); }
AsyncOperationPtr SwitchScene::LoadHomeAsync() { return World::Current().LoadSceneAsync(kHome, false); }
AsyncOperationPtr SwitchScene::LoadGameplayAsync() { return World::Current().LoadSceneAsync(kGameplay, false); }
// With true the scene is added and the loaded ones stay.
AsyncOperationPtr SwitchScene::LoadGameplayAsyncMulti() { return World::Current().LoadSceneAsync(kGameplay, true); }
AsyncOperationPtr SwitchScene::LoadHomeAsyncMulti() { return World::Current().LoadSceneAsync(kHome, true); }
AsyncOperationPtr SwitchScene::LoadLevelAsyncMulti() { return World::Current().LoadSceneAsync(kLevel, true); }

}  // namespace Tavoro
