#pragma once

namespace Tavoro {
class LocalClock;
namespace Test {
class Harness;

// A player past the first lessons on 10 March 2027 (day 69), today's gift already taken, at
// `level`, with the chapter table loaded: the start of the walks through the screens, so that
// the gift or a lesson hand never covers what they are about.
void StartPastTheTutorials(Harness& h, LocalClock& clock, int level = 57);

}  // namespace Test
}  // namespace Tavoro
