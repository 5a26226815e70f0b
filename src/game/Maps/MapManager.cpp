/*
 * Plays the walk from one market to the next on the map, then asks for the next scene. Start
 * launches one routine that runs the stages in turn, setting the avatar's speed, the doors and the
 * cameras between them. The upgrade's level picks both the target market and the path, so the two
 * lists must be in the same order. The path follower moves the avatar; the routines here only wait
 * for it to arrive.
 */
#include "src/game/Maps/MapManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/Types.h"

namespace Quenlo::Market::Maps {

namespace {
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int32_t index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. An index out of range gives null, the same as an empty slot.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get() : nullptr;
}

void SetActive(const engine::Ref<engine::VirtualCamera>& camera, bool active) {
    if (auto* c = camera.Get()) c->Owner().SetActive(active);
}
}  // namespace

// Without an upgrade this is -1, which At turns into null, so TravelSequence stops at its first
// check.
int32_t MapManager::Level() const {
    auto* upgrade = market.Get();
    return upgrade ? upgrade->Level() : -1;
}

MarketMap* MapManager::ActualMarketMap() const { return At(markets, Level()); }
engine::Spline* MapManager::ActualSpline() const { return At(splines, Level()); }
// At level 0 this looks up index -1 and gives null, so there is no journey to the first market.
MarketMap* MapManager::LastMarketMap() const { return At(markets, Level() - 1); }

void MapManager::SetSpeed(float speed) {
    if (auto* follower = player ? player->Controller() : nullptr) follower->speed = speed;
}

void MapManager::ActivePlayerCamera(bool initialCameraEnabled) {
    SetActive(initialCamera, initialCameraEnabled);
    SetActive(normalCamera, !initialCameraEnabled);
    SetActive(focusMarketCamera, false);
    // The focus camera is aimed while still switched off, so it already points at the target
    // market when ActiveFocusCamera turns it on.
    if (auto* focus = focusMarketCamera.Get()) {
        auto* target = ActualMarketMap();
        focus->follow.Reset(target ? &target->Owner() : nullptr);
        focus->lookAt.Reset(target ? &target->Owner() : nullptr);
    }
}

void MapManager::ActiveFocusCamera() { SetActive(focusMarketCamera, true); }

void MapManager::ActiveCorrectTriggers() {
    const int32_t level = Level();
    for (size_t i = 0; i < markets.size(); ++i)
        if (auto* map = markets[i].Get()) map->SetActiveTrigger(static_cast<int32_t>(i) == level);
}

void MapManager::OnEnable() {
    if (auto* mask = transitionVisual.Get()) mask->PlayOpenAnimation();
    const int32_t level = Level();
    // Hides the target market and those after it. At level 2, markets 0 and 1 stay as they are and
    // those from 2 on are hidden; CameraAnimation later builds the target.
    for (size_t i = 0; i < markets.size(); ++i)
        if (auto* map = markets[i].Get(); map && static_cast<int32_t>(i) >= level) map->Hide();
}

void MapManager::Start() { StartRoutine(TravelSequence()); }

// Checks once a frame whether the avatar is within 0.5 units of the control point. It does not
// move the avatar, so the speed must be above zero before this is awaited, or it keeps waiting.
// The path and avatar are fetched anew each frame, and the wait ends if either is gone.
engine::Routine MapManager::WalkTo(size_t index) {
    co_await engine::NextFrame{};
    while (true) {
        auto* spline = ActualSpline();
        auto* avatar = player.Get();
        if (!spline || !avatar) co_return;
        if (glm::distance(avatar->GetTransform().Position(), spline->ControlPointPosition(index)) < 0.5f) co_return;
        co_await engine::NextFrame{};
    }
}

engine::Routine MapManager::StartAnimation() { co_await WalkTo(1); }

engine::Routine MapManager::CameraAnimation() {
    co_await engine::Seconds{beforeTimeToFocusNewMarket};
    ActiveFocusCamera();
    // The building starts part-way through the focus shot. With a focus time of 4, the camera
    // rests 2 seconds on the site, the market is built, and the shot holds for 4 more.
    co_await engine::Seconds{timeToFocusNewMarket * 0.5f};
    if (auto* map = ActualMarketMap()) {
        map->Construct();
        map->Spawn();
    }
    co_await engine::Seconds{timeToFocusNewMarket};
}

engine::Routine MapManager::NormalMove() {
    auto* spline = ActualSpline();
    // Stops one point short of the end, leaving the last stretch to EndAnimation. On a path of 5
    // points the three walks aim for points 1, 3 and 4. The check for three points in
    // TravelSequence keeps this subtraction from going below 1.
    co_await WalkTo(spline ? spline->PointCount() - 2 : 0);
}

engine::Routine MapManager::EndAnimation() {
    SetActive(normalCamera, false);
    SetActive(initialCamera, false);
    SetActive(focusMarketCamera, false);
    SetActive(zoomInCamera, true);
    auto* spline = ActualSpline();
    co_await WalkTo(spline ? spline->PointCount() - 1 : 0);
}

engine::Routine MapManager::TravelSequence() {
    auto* spline = ActualSpline();
    auto* follower = player ? player->Controller() : nullptr;
    // The journey needs the new market, the one before it and a path of at least three points; without them
    // the avatar would walk forever or read past the lists.
    if (!spline || spline->PointCount() < 3 || !ActualMarketMap() || !LastMarketMap() || !follower) {
        engine::Log::Error("MapManager: no journey to market level {} on this map; the sequence is skipped.", Level());
        co_return;
    }
    follower->spline.Reset(spline);
    // Holds the avatar still on its new path until the start delay has passed.
    SetSpeed(0.f);
    // The initial camera opens the journey at level 1; other levels begin with the normal one.
    ActivePlayerCamera(Level() == 1);
    LastMarketMap()->OpenDoor();
    co_await engine::Seconds{startDelay};

    SetSpeed(3.f);
    co_await StartAnimation();

    // Looked up and tested again, because the market may have gone away during the waits since the
    // first check.
    if (auto* last = LastMarketMap()) last->CloseDoor();
    SetSpeed(0.f);
    co_await CameraAnimation();

    ActivePlayerCamera(false);
    SetSpeed(5.f);
    co_await NormalMove();

    SetSpeed(3.f);
    // Released before the final walk, so the normal camera no longer tracks the avatar on the last
    // stretch.
    if (auto* normal = normalCamera.Get()) {
        normal->follow.Reset(nullptr);
        normal->lookAt.Reset(nullptr);
    }
    if (auto* map = ActualMarketMap()) map->OpenDoor();
    // Not awaited, so the screen closes while the avatar is still walking in.
    if (auto* mask = transitionVisual.Get()) mask->PlayCloseAnimation();
    co_await EndAnimation();

    SetSpeed(0.f);
    if (auto* map = ActualMarketMap()) map->CloseDoor();
    co_await engine::Seconds{2.f};

    if (auto* changer = levelSceneLoader.Get()) LoadNextMarket(*changer);
}

bool MapManager::LoadNextMarket(Quenlo::Levels::Multi::LevelSceneChanger& changer) {
    if (nextMarketLoadRequested) return false;
    // Set before the load call, so a repeated request, even one made during LoadLevel, returns
    // false and does not load twice.
    nextMarketLoadRequested = true;
    changer.LoadLevel();
    return true;
}

void MapManager::Describe(engine::Schema<MapManager>& s) {
    s.Field("markets", &MapManager::markets)
        .Field("splines", &MapManager::splines)
        .Field("market", &MapManager::market)
        .Field("player", &MapManager::player)
        .Field("levelSceneLoader", &MapManager::levelSceneLoader)
        .Field("startDelay", &MapManager::startDelay)
        .Field("beforeTimeToFocusNewMarket", &MapManager::beforeTimeToFocusNewMarket)
        .Field("timeToFocusNewMarket", &MapManager::timeToFocusNewMarket)
        .Field("initialCamera", &MapManager::initialCamera)
        .Field("focusMarketCamera", &MapManager::focusMarketCamera)
        .Field("normalCamera", &MapManager::normalCamera)
        .Field("zoomInCamera", &MapManager::zoomInCamera)
        .Field("transitionVisual", &MapManager::transitionVisual);
    s.Method("ActiveCorrectTriggers", &MapManager::ActiveCorrectTriggers)
        .Method("ActiveFocusCamera", &MapManager::ActiveFocusCamera);
}

}  // namespace Quenlo::Market::Maps

ENGINE_REGISTER_TYPE(Quenlo::Market::Maps::MapManager, "Quenlo.Market.Maps.MapManager", engine::Behaviour)
