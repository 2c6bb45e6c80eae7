/*
 * Plays a pretend rewarded video on game time. Show opens the card and gives it a pointer to the
 * video with its alive token; the card's Update counts the time and calls CountdownEnded and
 * CardClosed back on the video. Those two use showing_ and earned_ to raise at most one reward and
 * one close event per show. When the card cannot be made, scheduler timers make the same two
 * calls. The behaviour fixed at construction decides what fails and whether the video closes by
 * itself.
 */
#include "services/ads/DesktopRewardedVideo.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiComponents.h"

namespace Tavoro {

bool ParseDesktopAdsBehaviour(const std::string& text, DesktopAdsBehaviour& out) {
  // Case, hyphens and underscores are dropped before comparing, so "Not-Ready" and "not_ready"
  // both match "notready". On an unknown word out keeps its old value.
  std::string t = text;
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  t.erase(std::remove(t.begin(), t.end(), '-'), t.end());
  t.erase(std::remove(t.begin(), t.end(), '_'), t.end());
  if (t == "ready") out = DesktopAdsBehaviour::Ready;
  else if (t == "notready") out = DesktopAdsBehaviour::NotReady;
  else if (t == "watched") out = DesktopAdsBehaviour::Watched;
  else if (t == "skipped") out = DesktopAdsBehaviour::Skipped;
  else if (t == "fail") out = DesktopAdsBehaviour::Fail;
  else return false;
  return true;
}

const char* DesktopAdsBehaviourName(DesktopAdsBehaviour b) {
  switch (b) {
    case DesktopAdsBehaviour::Ready: return "ready";
    case DesktopAdsBehaviour::NotReady: return "notready";
    case DesktopAdsBehaviour::Watched: return "watched";
    case DesktopAdsBehaviour::Skipped: return "skipped";
    case DesktopAdsBehaviour::Fail: return "fail";
  }
  return "ready";
}

double& DesktopRewardedVideo::VideoSeconds() {
  // Handed out by reference so the length can be changed; Show reads it once, so a video already
  // showing keeps its own.
  static double seconds = 5.0;
  return seconds;
}

DesktopRewardedVideo::DesktopRewardedVideo(std::string unitId, DesktopAdsBehaviour behaviour)
    : unitId_(std::move(unitId)), behaviour_(behaviour) {}

DesktopRewardedVideo::~DesktopRewardedVideo() {
  alive_.reset();
  // The card survives scene changes, so it has to be removed here when its video goes first.
  if (card_ && World::HasCurrent()) GameObject::Destroy(card_);
}

void DesktopRewardedVideo::LoadAd() {
  if (!World::HasCurrent()) return;
  // A real network answers later, never inside the request.
  World::Current().scheduler().AfterFrames(1, alive_, [this] {
    if (behaviour_ == DesktopAdsBehaviour::NotReady) {
      if (events_.failedToLoad) events_.failedToLoad("No fill for unit " + unitId_ + " (desktop ads: notready)");
      return;
    }
    loaded_ = true;
    if (events_.loaded) events_.loaded();
  });
}

void DesktopRewardedVideo::Show() {
  if (!loaded_ || showing_) {
    if (events_.failedToShow) events_.failedToShow(showing_ ? "The video is already showing" : "The video is not loaded");
    return;
  }
  // Cleared before the failure check below, so a failed show uses the video up too.
  loaded_ = false;  // a video is shown once
  if (behaviour_ == DesktopAdsBehaviour::Fail) {
    if (events_.failedToShow) events_.failedToShow("Internal error (desktop ads: fail)");
    return;
  }
  showing_ = true;
  earned_ = false;
  if (events_.opening) events_.opening();

  World& world = World::Current();
  card_ = world.Instantiate(kCardPrefab, nullptr);
  if (card_) world.DontDestroyOnLoad(card_);
  auto* view = card_ ? card_->GetComponent<DesktopVideoCard>() : nullptr;
  const double seconds = VideoSeconds();
  const bool autoClose = behaviour_ == DesktopAdsBehaviour::Watched || behaviour_ == DesktopAdsBehaviour::Skipped;
  // With the default 5 seconds, Watched closes at 5.5, half a second after the reward, and Skipped
  // at 1.0. For a 1-second video Skipped closes at 0.5, still before the reward. For Ready the
  // value goes unused.
  const double autoAfter = behaviour_ == DesktopAdsBehaviour::Watched ? seconds + 0.5 : std::min(1.0, seconds * 0.5);
  if (view) {
    view->Begin(this, alive_, seconds, autoClose, autoAfter);
    return;
  }
  // Without the card the video still runs its course, unseen.
  spdlog::warn("{} is missing: the desktop video plays without its card", kCardPrefab);
  // Nobody can press a close button that is not there, so Ready also closes itself here, half a
  // second after its reward.
  if (!autoClose) {
    world.scheduler().After(seconds, alive_, [this] { CountdownEnded(); });
    world.scheduler().After(seconds + 0.5, alive_, [this] { CardClosed(); });
  } else {
    // Skipped gets no countdown timer and so closes unrewarded.
    if (behaviour_ == DesktopAdsBehaviour::Watched) world.scheduler().After(seconds, alive_, [this] { CountdownEnded(); });
    world.scheduler().After(autoAfter, alive_, [this] { CardClosed(); });
  }
}

void DesktopRewardedVideo::CountdownEnded() {
  if (!showing_ || earned_) return;
  earned_ = true;
  if (events_.earnedReward) events_.earnedReward();
}

void DesktopRewardedVideo::CardClosed() {
  if (!showing_) return;
  // The state is settled before the closed event goes out, and a second call finds showing_ false
  // and raises nothing.
  showing_ = false;
  if (card_) GameObject::Destroy(card_);
  card_ = nullptr;
  if (events_.closed) events_.closed();
}

void DesktopVideoCard::Begin(DesktopRewardedVideo* owner, std::weak_ptr<const int> ownerAlive, double seconds, bool autoClose, double autoCloseAfter) {
  owner_ = owner;
  ownerAlive_ = std::move(ownerAlive);
  // A zero or negative length becomes 0.01, because Update divides by it for the progress bar.
  total_ = seconds > 0 ? seconds : 0.01;
  elapsed_ = 0;
  // Minus one stands for no automatic close; Update tests the sign.
  autoCloseAfter_ = autoClose ? autoCloseAfter : -1;
  if (film) Tw::PunchScale(film, {0.08f, 0.08f, 0}, 1.0f, 2, 1)->SetLoops(-1);
  if (captionText) captionText->text = "Watch to the end for your reward";
  // Fills in the countdown and bar at once, already counting the current frame's time.
  Update();
}

void DesktopVideoCard::ClickCloseVideo() {
  if (closed_) return;
  // Set before the owner is told, which makes a repeated click harmless and stops Update. The
  // owner's CardClosed destroys the card.
  closed_ = true;
  if (!ownerAlive_.expired() && owner_) owner_->CardClosed();
}

void DesktopVideoCard::Update() {
  if (closed_ || !owner_) return;
  elapsed_ += Time::deltaTime();
  const double left = std::max(0.0, total_ - elapsed_);
  // Rounded up, so 4.2 seconds left reads 5, and 0 does not show while time remains.
  if (countdownText) countdownText->text = ended_ ? "Reward earned!" : "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
  if (progressFill) progressFill->fillAmount = static_cast<float>(std::min(1.0, elapsed_ / total_));
  // The reward needs either no automatic close or one no earlier than the end. Skipped, at 1.0 of
  // 5 seconds, fails this even if one long frame jumps past both times.
  if (!ended_ && elapsed_ >= total_ && (autoCloseAfter_ < 0 || autoCloseAfter_ >= total_)) {
    ended_ = true;
    if (countdownText) countdownText->text = "Reward earned!";
    if (captionText) captionText->text = "Close the video to collect";
    if (!ownerAlive_.expired()) owner_->CountdownEnded();
  }
  // Checked after the reward, so a long frame that passes both 5.0 and 5.5 in Watched still earns
  // before it closes.
  if (autoCloseAfter_ >= 0 && elapsed_ >= autoCloseAfter_) ClickCloseVideo();
}

TAVORO_COMPONENT(DesktopVideoCard, "") {
  t.Field("countdownText", &DesktopVideoCard::countdownText);
  t.Field("captionText", &DesktopVideoCard::captionText);
  t.Field("progressFill", &DesktopVideoCard::progressFill);
  t.Field("film", &DesktopVideoCard::film);
  t.Field("closeButton", &DesktopVideoCard::closeButton);
  t.Method("ClickCloseVideo", &DesktopVideoCard::ClickCloseVideo);
}

}  // namespace Tavoro
