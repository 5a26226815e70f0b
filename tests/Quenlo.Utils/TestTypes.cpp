/*
 * Registers the tests' types under the string names that registry lookups use, each with its base
 * type, so a derived entry can match.
 */
#include "TestTypes.h"
#include "engine/core/Types.h"

ENGINE_REGISTER_TYPE(Tests::Service, "Tests.Service", Quenlo::Utils::SingletonSOBase)
ENGINE_REGISTER_TYPE(Tests::DerivedService, "Tests.DerivedService", Tests::Service)
ENGINE_REGISTER_TYPE(Tests::OtherService, "Tests.OtherService", Quenlo::Utils::SingletonSOBase)
ENGINE_REGISTER_TYPE(Tests::PlainAsset, "Tests.PlainAsset", engine::DataAsset)
ENGINE_REGISTER_TYPE(Tests::Counter, "Tests.Counter", engine::Behaviour)
