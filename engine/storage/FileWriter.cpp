/*
 * Performs file replacements on one background thread fed by a queue. The first Queue call starts
 * the thread; Run then takes jobs from the front, calls Files::ReplaceFile with the mutex
 * released, and keeps the error line of a failed one until TakeFailures collects it. The waits
 * sleep until neither the queue nor the running job concerns the path asked about. Queue, running
 * path and error lines sit in one State and are touched under its mutex.
 */
#include "engine/storage/FileWriter.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/core/Types.h"
#include "engine/storage/Files.h"

namespace engine::detail {

namespace {

struct Job {
    std::filesystem::path path;
    std::string content;
};

struct State {
    std::mutex mutex;
    std::condition_variable wake;  // the thread: work arrived
    std::condition_variable done;  // waiters: a write finished
    std::vector<Job> queued;
    std::optional<std::filesystem::path> running;
    std::vector<std::string> failures;
    // Lets HasFailures ask without taking the mutex.
    std::atomic<bool> failed{false};

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return !queued.empty(); });
            Job job = std::move(queued.front());
            queued.erase(queued.begin());
            // Set before the lock is released: a wait that found the job neither queued nor
            // running would return too early.
            running = job.path;
            lock.unlock();
            std::string error = Files::ReplaceFile(job.path, job.content);
            lock.lock();
            running.reset();
            if (!error.empty()) {
                failures.push_back(std::move(error));
                failed = true;
            }
            done.notify_all();
        }
    }

    // Call with the mutex held. A null path asks about any write at all.
    bool Busy(const std::filesystem::path* path) const {
        if (!path) return running || !queued.empty();
        if (running == *path) return true;
        for (auto& j : queued)
            if (j.path == *path) return true;
        return false;
    }
};

// Never destroyed: the thread may still be writing while the process exits, and a forked child, which
// has no such thread, must not wait on the parent's queue.
State* state = nullptr;
std::mutex startMutex;

State& Started() {
    std::lock_guard lock(startMutex);
    if (!state) {
        static const bool hooked = [] {
            // In a forked child the pointer is cleared, so its first Queue makes a state and
            // thread of its own.
            pthread_atfork(nullptr, nullptr, [] { state = nullptr; });
            return true;
        }();
        (void)hooked;
        state = new State;
        std::thread([s = state] { s->Run(); }).detach();
    }
    return *state;
}

void WaitFor(const std::filesystem::path* path) {
    State* s = state;
    if (!s) return;
    std::unique_lock lock(s->mutex);
    s->done.wait(lock, [&] { return !s->Busy(path); });
}

}  // namespace

void FileWriter::Queue(const std::filesystem::path& path, std::string content) {
    State& s = Started();
    {
        std::lock_guard lock(s.mutex);
        for (auto& j : s.queued)
            if (j.path == path) {
                // The job keeps its place: with A and B queued, a new A is still written before B.
                j.content = std::move(content);
                return;
            }
        s.queued.push_back({path, std::move(content)});
    }
    s.wake.notify_one();
}

void FileWriter::Wait(const std::filesystem::path& path) { WaitFor(&path); }

void FileWriter::WaitAll() { WaitFor(nullptr); }

bool FileWriter::HasFailures() { return state && state->failed.load(std::memory_order_relaxed); }

std::vector<std::string> FileWriter::TakeFailures() {
    State* s = state;
    if (!s) return {};
    std::lock_guard lock(s->mutex);
    s->failed = false;
    return std::exchange(s->failures, {});
}

}  // namespace engine::detail
