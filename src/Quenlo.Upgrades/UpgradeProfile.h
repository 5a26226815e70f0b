// An asset that lists attributes and finds them by type and by asset name; an Upgrade also searches the
// profiles it links to.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/Schema.h"
#include "src/Quenlo.Upgrades/Attribute.h"

namespace Quenlo::Upgrades {

class UpgradeProfile : public engine::DataAsset {
public:
    using AttributeMatch = std::function<bool(const Attribute&)>;

    std::vector<engine::Ref<Attribute>> attributes;
    bool buyableUpgrade = false;

    static void Describe(engine::Schema<UpgradeProfile>& s);

    std::vector<engine::Ref<Attribute>>& Attributes() { return attributes; }

    // Own attributes only; names are exact and case-sensitive.
    Attribute* GetAttribute(std::string_view attributeName) const;
    // The first own match, else the linked profiles'.
    template <class T>
    T* GetAttribute() const {
        return dynamic_cast<T*>(FindAttribute(Is<T>()));
    }
    template <class T>
    T* GetAttribute(std::string_view attributeName) const {
        return dynamic_cast<T*>(FindAttribute(Is<T>(attributeName)));
    }
    // The linked profiles only (a plain profile has none).
    template <class T>
    T* GetAttributeFromProfile() const {
        return dynamic_cast<T*>(FindAttributeFromProfile(Is<T>()));
    }
    template <class T>
    T* GetAttributeFromProfile(std::string_view attributeName) const {
        return dynamic_cast<T*>(FindAttributeFromProfile(Is<T>(attributeName)));
    }
    // A plain profile answers from its own list; an Upgrade asks its linked profiles first.
    template <class T>
    bool TryGetAttribute(T*& attribute) const {
        Attribute* found = nullptr;
        const bool hit = TryFindAttribute(Is<T>(), found);
        attribute = dynamic_cast<T*>(found);
        return hit && attribute;
    }
    // Own attributes only.
    template <class T>
    bool TryGetAttribute(std::string_view attributeName, T*& attribute) const {
        attribute = dynamic_cast<T*>(FindOwnAttribute(Is<T>(attributeName)));
        return attribute != nullptr;
    }

    // The type-independent lookups the templates above go through.
    Attribute* FindOwnAttribute(const AttributeMatch& match) const;
    Attribute* FindAttribute(const AttributeMatch& match) const;
    virtual Attribute* FindAttributeFromProfile(const AttributeMatch& match) const;
    virtual bool TryFindAttribute(const AttributeMatch& match, Attribute*& attribute) const;

protected:
    template <class T>
    static AttributeMatch Is() {
        return [](const Attribute& a) { return dynamic_cast<const T*>(&a) != nullptr; };
    }
    template <class T>
    static AttributeMatch Is(std::string_view name) {
        return [name](const Attribute& a) { return dynamic_cast<const T*>(&a) != nullptr && a.Name() == name; };
    }
};

}  // namespace Quenlo::Upgrades
