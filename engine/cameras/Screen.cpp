/*
 * Stores the screen size in a service of the current runtime, so separate runtimes do not share
 * it. With no current runtime the getters return the defaults and SetSize stores nothing.
 */
#include "engine/cameras/Screen.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Types.h"

namespace engine {

namespace {
struct ScreenState : RuntimeService {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};
}  // namespace

int Screen::Width() {
    auto* rt = Runtime::CurrentOrNull();
    return rt ? rt->Service<ScreenState>().width : kDefaultWidth;
}

int Screen::Height() {
    auto* rt = Runtime::CurrentOrNull();
    return rt ? rt->Service<ScreenState>().height : kDefaultHeight;
}

void Screen::SetSize(int width, int height) {
    // Both sides are checked before either is stored, so a refused call leaves the old size whole.
    if (width < 1 || height < 1) {
        Log::Error("Screen size {}x{} refused: both sides must be at least one pixel", width, height);
        return;
    }
    auto* rt = Runtime::CurrentOrNull();
    if (!rt) return;
    auto& s = rt->Service<ScreenState>();
    s.width = width;
    s.height = height;
}

}  // namespace engine
