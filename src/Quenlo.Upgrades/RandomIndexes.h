// A stored random order of a table's indexes: one permutation of 0..amount-1, kept in the stored settings
// as "-"-joined decimal indexes, drawn again when it is missing or is not such a permutation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quenlo::Upgrades::Utils {

class IRandomIndexes {
public:
    virtual ~IRandomIndexes() = default;
    virtual int32_t GetIndex(int32_t index, int32_t amount) = 0;
    virtual int32_t Count() const = 0;
    virtual void SetCount(int32_t value) = 0;
    virtual void Clear() = 0;
};

class RandomIndexes : public IRandomIndexes {
public:
    static constexpr char SplitCharacter = '-';

    std::string saveKey;
    int32_t amount = 0;

    RandomIndexes() = default;
    // Stores nothing.
    RandomIndexes(std::string saveKey, int32_t amount) : saveKey(std::move(saveKey)), amount(amount) {}

    // The entry at `index` of the stored order; a new order is drawn and stored first when `amount` changed,
    // when none is stored, or when the stored one is not a permutation of 0..amount-1.
    int32_t GetIndex(int32_t index, int32_t amount) override;
    int32_t Count() const override { return amount; }
    // A different count stores a fresh order at once.
    void SetCount(int32_t value) override;
    // Deletes the stored order.
    void Clear() override;

    // The stored order when it is a permutation of 0..amount-1.
    std::optional<std::vector<int32_t>> StoredOrder() const;

private:
    std::vector<int32_t> StoreNewOrder();
};

}  // namespace Quenlo::Upgrades::Utils
