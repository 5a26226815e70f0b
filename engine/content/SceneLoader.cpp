/*
 * Runs scene load and unload requests from a queue that is pumped at the end of a frame, front
 * first. A load goes from Enqueue through Schedule and Pump to Advance, which reads the file once,
 * builds dormant objects in a scene owned by the job, then has Activate hand that scene to the
 * runtime. Finish marks the handle done and raises Completed for failed requests too.
 * LoadSceneText shares Prepare, Activate and Finish but skips the queue. SceneUnloaded clears the
 * scene pointers that handles and queued jobs still hold when a scene goes.
 */
#include "engine/content/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Types.h"

namespace engine {

// Member order matters: the builder refers to doc, scene, ids and sink, so it is declared after
// them and destroyed before them. Leave doc unchanged once Prepare has queued its objects.
struct SceneLoader::Job {
    bool unload = false;
    bool background = false;
    LoadMode mode = LoadMode::Single;
    std::string name;
    int buildIndex = -1;
    Scene* unloadTarget = nullptr;  // cleared if the scene goes before the request runs
    std::shared_ptr<AsyncLoad> handle;

    bool prepared = false;
    std::string file;
    Json doc;
    std::unique_ptr<Scene> scene;  // built here, dormant, until activation hands it to the runtime
    std::unique_ptr<content::IdScope> ids;
    std::unique_ptr<content::ProblemSink> sink;
    std::unique_ptr<content::ObjectTreeBuilder> builder;
};

SceneLoader::SceneLoader(Runtime& rt) : rt_(rt) {
    // Created first so it is destroyed last: queued scenes refer to its assets and ids.
    rt_.Service<AssetDatabase>();
    unloaded_ = rt_.OnSceneUnloaded.Add([this](Scene& s) { SceneUnloaded(s); });
}

// Defined here because destroying the queue needs the complete Job type, which the header only
// declares.
SceneLoader::~SceneLoader() = default;

AssetDatabase& SceneLoader::Assets() { return rt_.Service<AssetDatabase>(); }

// A missing database counts as an empty build list: 0 here, -1 from BuildIndexOf and an empty name
// from SceneNameAt.
int SceneLoader::SceneCountInBuild() const {
    auto* db = rt_.FindService<AssetDatabase>();
    return db ? static_cast<int>(db->BuildList().size()) : 0;
}

int SceneLoader::BuildIndexOf(std::string_view name) const {
    auto* db = rt_.FindService<AssetDatabase>();
    return db ? db->BuildIndexOf(name) : -1;
}

std::string SceneLoader::SceneNameAt(int buildIndex) const {
    auto* db = rt_.FindService<AssetDatabase>();
    // The sign is checked before the cast to size_t, where -1 would become a huge index. With 3
    // scenes, 0 to 2 are in range; -1 and 3 give the empty name that Enqueue refuses.
    if (!db || buildIndex < 0 || buildIndex >= static_cast<int>(db->BuildList().size())) return {};
    return db->BuildList()[static_cast<size_t>(buildIndex)];
}

std::shared_ptr<AsyncLoad> SceneLoader::EnqueueByName(std::string_view name, LoadMode mode, bool background) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        if (!Assets().IsLoaded())
            Log::Error("Scene '{}' cannot be loaded: no content is loaded", name);
        else
            Log::Error("Scene '{}' cannot be loaded: it is not in the build list", name);
        return nullptr;
    }
    return Enqueue(index, mode, background);
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadScene(std::string_view name, LoadMode mode) {
    return EnqueueByName(name, mode, false);
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadScene(int buildIndex, LoadMode mode) {
    return Enqueue(buildIndex, mode, false);
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadSceneAsync(std::string_view name, LoadMode mode) {
    return EnqueueByName(name, mode, true);
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadSceneAsync(int buildIndex, LoadMode mode) {
    return Enqueue(buildIndex, mode, true);
}

std::shared_ptr<AsyncLoad> SceneLoader::Enqueue(int buildIndex, LoadMode mode, bool background) {
    std::string name = SceneNameAt(buildIndex);
    if (name.empty()) {
        Log::Error("Scene build index {} cannot be loaded: the build list has {} scenes", buildIndex,
                   SceneCountInBuild());
        return nullptr;
    }
    auto job = std::make_unique<Job>();
    job->background = background;
    job->mode = mode;
    job->name = name;
    job->buildIndex = buildIndex;
    job->handle = std::make_shared<AsyncLoad>();
    job->handle->sceneName_ = name;
    auto handle = job->handle;
    // Registered so SceneUnloaded can clear the handle's scene pointer later. The list holds weak
    // pointers, so it does not keep a dropped handle alive. Unload handles are not added, as they
    // never get a scene.
    issued_.push_back(handle);
    queue_.push_back(std::move(job));
    Schedule();
    return handle;
}

std::shared_ptr<AsyncLoad> SceneLoader::UnloadSceneAsync(Scene& scene) {
    auto job = std::make_unique<Job>();
    job->unload = true;
    job->name = scene.Name();
    // A scene that is not loaded still gets a request; it runs with no target and finishes without
    // success.
    job->unloadTarget = scene.IsLoaded() ? &scene : nullptr;
    job->handle = std::make_shared<AsyncLoad>();
    job->handle->sceneName_ = scene.Name();
    auto handle = job->handle;
    queue_.push_back(std::move(job));
    Schedule();
    return handle;
}

std::shared_ptr<AsyncLoad> SceneLoader::UnloadSceneAsync(std::string_view name) {
    Scene* scene = rt_.FindScene(name);
    if (!scene) {
        Log::Error("Scene '{}' cannot be unloaded: it is not loaded", name);
        return nullptr;
    }
    return UnloadSceneAsync(*scene);
}

void SceneLoader::Schedule() {
    // One pump at a time is registered, however many requests a frame makes.
    if (scheduled_) return;
    scheduled_ = true;
    rt_.AtEndOfFrame([this] { Pump(); });
}

void SceneLoader::Pump() {
    // Cleared before the loop so that a request made by a handler can register the next pump. The
    // call at the end then does nothing if that already happened.
    scheduled_ = false;
    // Requests made while these run (from Awake or a completion handler) wait for the next frame.
    size_t count = queue_.size();
    for (size_t i = 0; i < count && !queue_.empty(); ++i) {
        // An unfinished job stays at the front and blocks those behind it, which keeps requests in
        // order.
        if (!Advance(*queue_.front())) break;
        // The job leaves the queue before Finish, so a Completed handler no longer sees it in
        // IsBusy.
        auto job = std::move(queue_.front());
        queue_.pop_front();
        Finish(*job);
    }
    if (!queue_.empty()) Schedule();
}

// Returns true when the request is over, successfully or not, and false to be called again on the
// next pump.
bool SceneLoader::Advance(Job& job) {
    if (job.unload) {
        if (Scene* s = job.unloadTarget) {
            Scene* before = rt_.ActiveScene();
            rt_.UnloadScene(*s);
            // `before` is only compared, not passed on, since it may point to the scene just
            // unloaded.
            if (rt_.ActiveScene() != before && rt_.ActiveScene())
                rt_.OnActiveSceneChanged.Invoke(nullptr, rt_.ActiveScene());
            job.handle->succeeded_ = true;
        }
        return true;
    }
    if (!job.prepared) {
        job.prepared = true;
        job.file = AssetDatabase::SceneFile(job.name);
        std::string text;
        if (job.file.empty() || !content::ReadTextFile(Assets().Root() / job.file, text)) {
            content::ProblemSink sink;
            sink.Report(job.file.empty() ? job.name : job.file, "/", "the scene file cannot be read");
            return true;
        }
        if (!Prepare(job, text)) return true;
        if (job.background) {
            job.handle->progress_ = 0.9f / static_cast<float>(1 + job.builder->TotalWork());
            return false;
        }
    }
    auto& b = *job.builder;
    if (job.background) {
        // At least 1, or an objectsPerFrame of 0 would never finish the load. Fields get what
        // object creation leaves over: with 64 and 40 spent on objects, 24.
        size_t budget = std::max<size_t>(1, objectsPerFrame);
        budget -= b.CreateObjects(budget);
        if (budget > 0) b.ReadFields(budget);
        // Reading the file counts as one step: 49 of 99 done gives 0.9 * 50 / 100 = 0.45. The
        // total partly rests on an estimate, so max keeps the fraction at 1 or less if more work
        // is done than expected.
        job.handle->progress_ =
            0.9f * static_cast<float>(1 + b.DoneWork()) / static_cast<float>(1 + std::max(b.TotalWork(), b.DoneWork()));
        if (!b.Done()) return false;
        job.handle->progress_ = 0.9f;
        // Checked again on each pump, so activation follows once the flag is set. Loads that are
        // not in the background ignore it.
        if (!job.handle->allowSceneActivation) return false;
    } else {
        b.Finish();
    }
    Activate(job);
    return true;
}

bool SceneLoader::Prepare(Job& job, std::string_view text) {
    job.sink = std::make_unique<content::ProblemSink>();
    if (!content::ParseDocument(text, job.file, *job.sink, job.doc)) return false;
    const Json* objects = content::SceneObjects(job.doc, job.file, *job.sink);
    if (!objects) return false;
    job.scene = std::make_unique<Scene>(job.name, job.buildIndex);
    // Nested in the asset ids: a reference looks in the scene first, then among the assets, and a
    // scene object cannot take an id an asset already has.
    job.ids = std::make_unique<content::IdScope>(&Assets().Ids());
    job.builder = std::make_unique<content::ObjectTreeBuilder>(rt_, *job.scene, *job.ids, *job.sink, job.file);
    job.builder->SetTemplates(
        [&db = Assets()](std::string_view id, std::string& why) { return db.FindTemplate(id, why); });
    job.builder->AddRootList(*objects, "/objects");
    return true;
}

void SceneLoader::Activate(Job& job) {
    if (job.mode == LoadMode::Single) {
        Scene* keep = rt_.FindPersistentScene();
        // Collected first, because unloading changes the scene list being walked. This also runs
        // before AddScene, so the new scene is not swept up with the old ones.
        std::vector<Scene*> old;
        for (auto& s : rt_.Scenes())
            if (s.get() != keep && s->IsLoaded()) old.push_back(s.get());
        for (auto* s : old) rt_.UnloadScene(*s);
    }
    // Read after the unloads, so it cannot be one of the scenes just removed.
    Scene* before = rt_.ActiveScene();
    Scene& scene = rt_.AddScene(std::move(job.scene));
    if (job.mode == LoadMode::Single && rt_.ActiveScene() != &scene)
        rt_.SetActiveScene(scene);
    else if (rt_.ActiveScene() == &scene && before != &scene)
        rt_.OnActiveSceneChanged.Invoke(before, &scene);
    job.handle->scene_ = &scene;
    job.handle->succeeded_ = true;

    // Everything exists and every reference is set: now Awake and OnEnable, root by root in order.
    // A root that an earlier Awake keeps across loads or reparents still comes to life.
    auto roots = job.builder->Roots();
    rt_.BringToLife(roots);
    // An Awake may unload the new scene. SceneUnloaded then clears scene_, which is why the handle
    // must be in issued_, and `scene` must not be used any more.
    if (job.handle->scene_) OnSceneLoaded.Invoke(scene, job.mode);
}

void SceneLoader::Finish(Job& job) {
    // Set before the event so handlers see a finished request. Progress reaches 1 on failure as
    // well; only Succeeded tells the two apart.
    job.handle->done_ = true;
    job.handle->progress_ = 1.f;
    auto handle = job.handle;
    handle->Completed.Invoke(*handle);
}

void SceneLoader::SceneUnloaded(Scene& scene) {
    std::erase_if(issued_, [&](std::weak_ptr<AsyncLoad>& w) {
        auto h = w.lock();
        if (!h) return true;
        if (h->scene_ == &scene) h->scene_ = nullptr;
        return false;
    });
    // A queued unload whose scene went by other means then finishes without success instead of
    // using a stale pointer.
    for (auto& job : queue_)
        if (job->unloadTarget == &scene) job->unloadTarget = nullptr;
}

Scene* SceneLoader::LoadSceneText(std::string_view text, std::string name, LoadMode mode, const std::string& file) {
    Job job;
    job.mode = mode;
    job.name = std::move(name);
    // -1 when the name is not in the build list, which is accepted here.
    job.buildIndex = BuildIndexOf(job.name);
    job.file = file.empty() ? job.name : file;
    job.handle = std::make_shared<AsyncLoad>();
    job.handle->sceneName_ = job.name;
    issued_.push_back(job.handle);
    if (!Prepare(job, text)) return nullptr;
    job.builder->Finish();
    Activate(job);
    // Null if the scene was unloaded while its objects came to life.
    Scene* scene = job.handle->scene_;
    Finish(job);
    return scene;
}

}  // namespace engine
