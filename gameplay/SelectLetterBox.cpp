/*
 * Runs one pool tile through tapping, returning and removal. A tap hides the tile and reports it;
 * ShowText brings it back. SetBombActive and CheckWord both remove through PlayRemoval, which ends
 * by deactivating the object, either from the skeleton's Complete notice or from a timer. The
 * emptied letter and the two removal flags then make CheckWord keep the tile hidden.
 */
#include "gameplay/SelectLetterBox.h"

#include <spdlog/spdlog.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/NodeTweens.h"
#include "engine/scene/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/UiComponents.h"
#include "gameplay/LetterCase.h"

namespace Tavoro {

void SelectLetterBox::Awake() {
  BaseLetterBox<SelectLetterBox>::Awake();
  if (!skeletonView) skeletonView = GetComponentInParent<SkeletonAnimation>();
}

void SelectLetterBox::OnEnable() {
  // The tile is enabled many times as it leaves and returns; without this flag each enable would
  // add another listener.
  if (listening_ || !skeletonView) return;
  listening_ = true;
  skeletonListener_ = skeletonView->AddListener([this](const SkeletonNotice& n) {
    if (n.kind == SkeletonNotice::Kind::Complete && gameObject()) gameObject()->SetActive(false);
  });
}

void SelectLetterBox::OnDestroy() {
  skeletonListener_.Dispose();
  notificationToManager.clear();
}

void SelectLetterBox::SetLetter(const std::string& a, std::shared_ptr<Subject<CallbackObserverable>>, bool) {
  letter_ = a;
  if (current) current->SetText(DisplayLetter(a));
}

std::string SelectLetterBox::Letter() const { return letter_; }

bool SelectLetterBox::CanClickObject() const { return gameObject() && gameObject()->activeSelf(); }

void SelectLetterBox::OnClick() {
  if (!canClick || tutorial || animEffect || notificationToManager.empty()) return;
  // Hidden before anyone is told, so a listener that calls ShowText in response is not undone
  // afterwards.
  gameObject()->SetActive(false);
  CallbackMes().OnNext(LetterBoxMessage(-1, letter_));
  // A callback may change the list (the board clears it when it goes).
  const auto callbacks = notificationToManager;
  for (const auto& cb : callbacks)
    if (cb) cb(this);
}

void SelectLetterBox::ShowText() {
  // Read before activation, so that calling this on a visible tile does not replay the pop.
  const bool wasHidden = !gameObject()->activeSelf();
  gameObject()->SetActive(true);
  canClick = true;
  // A tile coming back to the pool pops into place.
  if (wasHidden && face) {
    face->transform().SetLocalScale({0.6f, 0.6f, 1});
    if (auto tw = Tw::Scale(face, 1.0f, 0.22f)) tw->SetEase(Ease::OutBack);
  }
}

void SelectLetterBox::PlayRemoval() {
  if (skeletonView) {
    // The removal animation draws its own tile; the face steps aside for it.
    GameObject* burst = skeletonView->gameObject();
    // When the skeleton sits on the face itself, hiding the face would hide the animation too.
    if (face && face != burst) face->SetActive(false);
    if (!burst->activeSelf()) burst->SetActive(true);
    // A tile 80 wide with a design width of 160 gives scale 0.5.
    if (skeletonDesignWidth > 0 && transform().isRect()) skeletonView->scale = transform().RectSize().x / skeletonDesignWidth;
    skeletonView->SetAnimation(0, nameAnim, false);
    return;
  }
  // Without a removal animation the tile shrinks away and leaves when the shrink is over.
  if (face) {
    // Stops a pop still running from ShowText, which would pull the scale back towards 1 during
    // the shrink.
    Tw::Kill(face);
    if (auto tw = Tw::Scale(face, 0.0f, removeShrinkSeconds)) tw->SetEase(Ease::InBack);
  }
  World::Current().scheduler().After(removeShrinkSeconds, lifetime(), [this] { gameObject()->SetActive(false); });
}

void SelectLetterBox::SetBombActive() {
  PlayRemoval();
  letter_.clear();
  if (current) current->SetText("");
  bombAcitve = true;
}

void SelectLetterBox::CheckWord(const std::string& w) {
  // The empty test matters because find("") matches every word. With w "stone", a tile "t" outside
  // the key word is removed, while "q" skips to the last line and is shown again.
  if (!letter_.empty() && w.find(letter_) != std::string::npos && !mainKey) {
    disableByExtraWord = true;
    // A tapped tile is inactive, so it must be switched on for its removal to be seen.
    gameObject()->SetActive(true);
    PlayRemoval();
    letter_.clear();
    if (current) current->SetText("");
    return;
  }
  gameObject()->SetActive(!bombAcitve && !disableByExtraWord);
}

}  // namespace Tavoro

using Tavoro::SelectLetterBox;
TAVORO_COMPONENT(SelectLetterBox, "") {
  t.Field("current", &SelectLetterBox::current);
  t.Field("mainKey", &SelectLetterBox::mainKey);
  t.Field("skeletonView", &SelectLetterBox::skeletonView);
  t.Field("nameAnim", &SelectLetterBox::nameAnim);
  t.Field("canClick", &SelectLetterBox::canClick);
  t.Field("tutorial", &SelectLetterBox::tutorial);
  t.Field("face", &SelectLetterBox::face);
  t.Field("removeShrinkSeconds", &SelectLetterBox::removeShrinkSeconds);
  t.Field("skeletonDesignWidth", &SelectLetterBox::skeletonDesignWidth);
  t.Method("OnClick", &SelectLetterBox::OnClick);
}
