// Registers the engine's root types so content and Describe chains can name them.
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(engine::Component, "Component", engine::Component)
ENGINE_REGISTER_TYPE(engine::Behaviour, "Behaviour", engine::Component)
ENGINE_REGISTER_TYPE(engine::DataAsset, "DataAsset", engine::DataAsset)
