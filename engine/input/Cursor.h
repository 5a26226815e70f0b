// The mouse cursor the game asks for: an image (none for the system cursor), its hotspot and how it is
// drawn. The window applies it; headless it is only state.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"

namespace engine {

enum class CursorMode : uint8_t { Auto, ForceSoftware };
inline EnumNames<CursorMode> DescribeEnum(CursorMode) {
    return {{CursorMode::Auto, "Auto"}, {CursorMode::ForceSoftware, "ForceSoftware"}};
}

class Cursor {
public:
    // A null image restores the system cursor.
    static void SetCursor(Object* image, Vec2 hotspot, CursorMode mode);
    static Object* Image() { return image_.Get(); }
    static Vec2 Hotspot() { return hotspot_; }
    static CursorMode Mode() { return mode_; }

private:
    static inline Ref<Object> image_;
    static inline Vec2 hotspot_{0.f};
    static inline CursorMode mode_ = CursorMode::Auto;
};

inline void Cursor::SetCursor(Object* image, Vec2 hotspot, CursorMode mode) {
    image_.Reset(image);
    hotspot_ = hotspot;
    mode_ = mode;
}

}  // namespace engine
