// What boxes and stock areas know of the shelves above them: the shelves raise these events and the
// shelves' manager answers the two questions, so nothing here includes a shelf.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "src/Quenlo.Bank/Resource.h"

namespace Quenlo::Tillbrook::Shelves {
class Shelf;
}

namespace Quenlo::Tillbrook::Interactables {

struct ShelfDemand {
    using Products = std::vector<engine::Ref<Quenlo::Bank::Resource>>;
    using SpaceQuery = int32_t (*)(const Products& productTypes);
    using ProductQuery = Quenlo::Bank::Resource* (*)(const Shelves::Shelf& shelf);

    // The events behind Shelf::OnShelfFilled and Shelf::OnShelfFillIsLow.
    static inline engine::Event<Shelves::Shelf*> OnShelfFilled;
    static inline engine::Event<Shelves::Shelf*> OnShelfFillIsLow;

    // Room left on the shelves of these products (none until the shelves' manager answers).
    static int32_t EmptySpaceInShelvesOfTypes(const Products& productTypes) {
        return spaceQuery ? spaceQuery(productTypes) : 0;
    }
    // The product a shelf sells.
    static Quenlo::Bank::Resource* ProductOf(const Shelves::Shelf& shelf) {
        return productQuery ? productQuery(shelf) : nullptr;
    }
    static void SetQueries(SpaceQuery space, ProductQuery product) {
        spaceQuery = space;
        productQuery = product;
    }

private:
    static inline SpaceQuery spaceQuery = nullptr;
    static inline ProductQuery productQuery = nullptr;
};

}  // namespace Quenlo::Tillbrook::Interactables
