// A banner placement.
#pragma once

#include "src/Quenlo.Monetizations/Ad.h"

namespace Quenlo::Monetizations {

class BannerAd : public Ad {
public:
    bool IsAvailableOnSDK() const override;
    bool Show() override;
    bool Hide();
};

}  // namespace Quenlo::Monetizations
