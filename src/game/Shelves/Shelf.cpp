#include "src/game/Shelves/Shelf.h"

#include "engine/core/SceneObject.h"
#include "src/game/Shelves/ShelvesManager.h"
#include "src/game/Singletons/SceneParameters.h"

namespace Quenlo::Tillbrook::Shelves {

Quenlo::Bank::Resource* Shelf::Product() const {
    auto* stock = inventory.Get();
    if (!stock || stock->Slots().empty()) return nullptr;
    return stock->Slots()[0].resource.Get();
}

engine::Transform* Shelf::ObjectInteractingWith() const {
    auto* object = objectInteractingWith.Get();
    return object ? &object->GetTransform() : nullptr;
}

void Shelf::SetObjectInteractingWith(engine::Transform* value) {
    objectInteractingWith.Reset(value ? &value->Owner() : nullptr);
}

engine::Transform* Shelf::TransformFillingShelf() const {
    auto* object = transformFillingShelf.Get();
    return object ? &object->GetTransform() : nullptr;
}

bool Shelf::CanInteractWith() const { return inventory && !inventory->IsFull(); }

Singletons::ShelfParameters& Shelf::ShelfParameters() {
    return Singletons::SceneParameters::GetSceneParameters().shelfParameters;
}

void Shelf::FillShelfImmediatly() {
    if (inventory) inventory->SetAmount(inventory->MaxAmount());
}

void Shelf::EnterInteraction(Interactables::IInteractor*, float) {}

void Shelf::LeaveInteraction(Interactables::IInteractor*, float) {}

void Shelf::TeleporToFront(engine::Transform& obj) {
    auto& own = Owner().GetTransform();
    obj.SetPosition(own.Position() + 2.f * own.Forward());
}

void Shelf::OnChangedSector(Quenlo::Bank::Resource* resource) {
    if (!inventory || inventory->Slots().empty()) return;
    auto slot = (*inventory)[0];
    slot.resource.Reset(resource);
    inventory->SetSlot(0, slot);
}

void Shelf::OnEnable() {
    if (auto* manager = ShelvesManager::Instance()) manager->AddActive(this);
}

void Shelf::OnDisable() {
    if (auto* manager = ShelvesManager::Instance()) manager->RemoveActive(this);
}

void Shelf::Describe(engine::Schema<Shelf>& s) {
    s.Field("fillSpeed", &Shelf::fillSpeed)
        .Field("inventory", &Shelf::inventory)
        .Field("storeFillPersistence", &Shelf::storeFillPersistence)
        .Field("shelfFillIsLowEvent", &Shelf::shelfFillIsLowEvent)
        .Field("shelfFillNormalEvent", &Shelf::shelfFillNormalEvent)
        .Field("printLogs", &Shelf::printLogs)
        .Field("isExotic", &Shelf::isExotic);
}

}  // namespace Quenlo::Tillbrook::Shelves

ENGINE_REGISTER_TYPE(Quenlo::Tillbrook::Shelves::Shelf, "Quenlo.Tillbrook.Shelves.Shelf", engine::Behaviour)
