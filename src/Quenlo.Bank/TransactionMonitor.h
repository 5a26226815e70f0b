// Watches visual transactions: totals each one's arrived ticks and reports its end once no tick has come for
// `transactionEndTimer` seconds. What a concrete monitor subscribes to is its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "src/Quenlo.Bank/VisualTransactionVariation.h"

namespace Quenlo::Bank {

class TransactionMonitor : public engine::Behaviour {
public:
    using TransactionEnd = engine::Event<int32_t, std::string, std::string>;  // total, currency name, tag

    static inline TransactionEnd OnAnyTransactionEnded;
    static inline engine::Event<int32_t> OnAnyTransactionTick;  // the tick's value
    float transactionEndTimer = 3.f;
    std::vector<engine::Ref<VisualTransactionVariation>> currentlyRunningTransactions;

    virtual void Begin();
    virtual void TearDown();
    virtual void SubscribeToTransactionEvents() = 0;
    virtual void UnsubscribeToTransactionEvents() = 0;
    // A transaction already watched is ignored.
    virtual void StartMonitoringTransaction(VisualTransactionVariation* transaction, const std::string& currencyName,
                                            const std::string& transactionTag);

    static void Describe(engine::Schema<TransactionMonitor>& s);

protected:
    virtual engine::Routine MonitorTransaction(engine::Ref<VisualTransactionVariation> transaction,
                                               std::string currencyName, std::string transactionTag);
};

}  // namespace Quenlo::Bank
