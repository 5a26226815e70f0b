// The two sector interfaces: a thing that names its sector product, and one told which sector it stands in.
#pragma once

namespace Quenlo::Bank {
class Resource;
}

namespace Quenlo::Market::Sectors {

class ISector {
public:
    virtual ~ISector() = default;
    virtual Quenlo::Bank::Resource* Resource() const = 0;
};

class IChangedSector {
public:
    virtual ~IChangedSector() = default;
    virtual void OnChangedSector(Quenlo::Bank::Resource* resource) = 0;
};

}  // namespace Quenlo::Market::Sectors
