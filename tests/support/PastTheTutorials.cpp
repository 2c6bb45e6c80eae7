/*
 * Sets the clock, installs the services around it and writes the gift day, the lesson flags and
 * the level straight into the shared game data, without playing through any of it.
 */
#include "tests/support/PastTheTutorials.h"

#include "data/GameData.h"
#include "engine/time/Clock.h"
#include "screens/HomePopup.h"
#include "services/GameServices.h"
#include "tests/support/Harness.h"

namespace Tavoro::Test {

void StartPastTheTutorials(Harness& h, LocalClock& clock, int level) {
  clock.SetDate(2027, 3, 10);
  InstallGameServices({.clock = &clock});
  auto& g = GameData::Instance();
  // 31 days of January, 28 of February and 10 of March make 69.
  g.Store().SetInt(HomePopup::kLastDayRecieveGift, 69);
  g.Store().SetInt(HomePopup::kLastYearRecieveGift, 2027);
  g.Tutorials().tutorialPlay.Complete = true;
  g.Tutorials().tutorialUseBomb.Complete = true;
  g.Tutorials().tutorialUseHint.Complete = true;
  g.CurrentLevelPlay().SetValue(level);
  g.ChapterData();
  // The limit of 100 rounds keeps work that never ends from looping forever.
  for (int i = 0; i < 100 && g.BackgroundWorkPending(); ++i) h.SettleWorkers();
}

}  // namespace Tavoro::Test
