// Easing functions for tweens: map the linear fraction of a tween's time (0..1) to the fraction of its change.
#pragma once

#include "engine/core/Schema.h"

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline EnumNames<Ease> DescribeEnum(Ease) {
    return {{Ease::Linear, "Linear"},          {Ease::InSine, "InSine"},
            {Ease::OutSine, "OutSine"},        {Ease::InOutSine, "InOutSine"},
            {Ease::InQuad, "InQuad"},          {Ease::OutQuad, "OutQuad"},
            {Ease::InOutQuad, "InOutQuad"},    {Ease::InCubic, "InCubic"},
            {Ease::OutCubic, "OutCubic"},      {Ease::InOutCubic, "InOutCubic"},
            {Ease::InBack, "InBack"},          {Ease::OutBack, "OutBack"},
            {Ease::InOutBack, "InOutBack"},    {Ease::InElastic, "InElastic"},
            {Ease::OutElastic, "OutElastic"},  {Ease::InOutElastic, "InOutElastic"},
            {Ease::InBounce, "InBounce"},      {Ease::OutBounce, "OutBounce"},
            {Ease::InOutBounce, "InOutBounce"}};
}

// 0 at 0 and 1 at 1 for every ease; back and elastic eases leave 0..1 in between.
float EaseValue(Ease ease, float t);

}  // namespace engine
