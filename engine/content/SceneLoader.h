// Scene loading: by name or build index, replacing or additive, at once or in the background over
// several frames, and unloading. Requests run one after another in the order made; each finishes at the
// end of a frame. Reached as rt.Service<SceneLoader>().
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace engine {

enum class LoadMode {
    Single,    // unloads every loaded scene except the one of objects kept across loads
    Additive,  // adds to the loaded scenes
};

// The handle of a load or unload request.
class AsyncLoad {
public:
    const std::string& SceneName() const { return sceneName_; }
    // 0 to 0.9 while loading, 0.9 while waiting for activation, 1 once done.
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // False when the scene could not be loaded (the reasons are in the log).
    bool Succeeded() const { return succeeded_; }
    // The loaded scene while it stays loaded, else nullptr.
    Scene* GetScene() const { return scene_; }

    // While false, a background load stops at 0.9 and holds back the requests queued after it.
    bool allowSceneActivation = true;

    // Raised once, on the main thread, when the request is done.
    Event<AsyncLoad&> Completed;

private:
    friend class SceneLoader;
    std::string sceneName_;
    float progress_ = 0.f;
    bool done_ = false;
    bool succeeded_ = false;
    Scene* scene_ = nullptr;
};

class SceneLoader : public RuntimeService {
public:
    explicit SceneLoader(Runtime& rt);
    ~SceneLoader() override;

    int SceneCountInBuild() const;
    int BuildIndexOf(std::string_view name) const;
    // The build list entry, or an empty string.
    std::string SceneNameAt(int buildIndex) const;

    // Loads at the end of this frame (after any request queued before it). Returns nullptr, with an error
    // logged, when the scene is not in the build list.
    std::shared_ptr<AsyncLoad> LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncLoad> LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
    // Loads over several frames, `objectsPerFrame` objects and components a frame.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
    // Unloads at the end of the frame (OnDisable for every object, then OnDestroy for every object).
    std::shared_ptr<AsyncLoad> UnloadSceneAsync(Scene& scene);
    std::shared_ptr<AsyncLoad> UnloadSceneAsync(std::string_view name);

    // Loads a scene document now, outside the queue (tools and tests); nullptr when it cannot be parsed.
    Scene* LoadSceneText(std::string_view text, std::string name, LoadMode mode = LoadMode::Additive,
                         const std::string& file = {});

    // Whether a request is in progress or waiting.
    bool IsBusy() const { return !queue_.empty(); }

    // After a load's Awake and OnEnable, before its handle's Completed.
    Event<Scene&, LoadMode> OnSceneLoaded;

    size_t objectsPerFrame = 64;

private:
    struct Job;
    std::shared_ptr<AsyncLoad> Enqueue(int buildIndex, LoadMode mode, bool background);
    std::shared_ptr<AsyncLoad> EnqueueByName(std::string_view name, LoadMode mode, bool background);
    void Schedule();
    void Pump();
    bool Advance(Job& job);
    bool Prepare(Job& job, std::string_view text);
    void Activate(Job& job);
    void Finish(Job& job);
    void SceneUnloaded(Scene& scene);
    AssetDatabase& Assets();

    Runtime& rt_;
    std::deque<std::unique_ptr<Job>> queue_;
    std::vector<std::weak_ptr<AsyncLoad>> issued_;
    bool scheduled_ = false;
    Subscription unloaded_;
};

}  // namespace engine
