/*
 * Follows each started transaction with its own routine, which sums the ticks and, after a long
 * enough quiet spell, announces the total and forgets the transaction. Begin empties the running
 * list before the concrete monitor subscribes, and that list is what keeps one transaction from
 * being watched twice.
 */
#include "src/Quenlo.Bank/TransactionMonitor.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Quenlo::Bank {

void TransactionMonitor::Describe(engine::Schema<TransactionMonitor>& s) {
    s.Field("transactionEndTimer", &TransactionMonitor::transactionEndTimer);
}

void TransactionMonitor::Begin() {
    currentlyRunningTransactions.clear();
    SubscribeToTransactionEvents();
}

void TransactionMonitor::TearDown() { UnsubscribeToTransactionEvents(); }

void TransactionMonitor::StartMonitoringTransaction(VisualTransactionVariation* transaction,
                                                    const std::string& currencyName,
                                                    const std::string& transactionTag) {
    if (!transaction) return;
    for (const auto& running : currentlyRunningTransactions)
        if (running.Get() == transaction) return;
    currentlyRunningTransactions.emplace_back(transaction);
    StartRoutine(
        MonitorTransaction(engine::Ref<VisualTransactionVariation>(transaction), currencyName, transactionTag));
}

engine::Routine TransactionMonitor::MonitorTransaction(engine::Ref<VisualTransactionVariation> transaction,
                                                       std::string currencyName, std::string transactionTag) {
    int32_t total = 0;
    float idle = 0.f;
    {
        // The handler refers to the locals total and idle, so the subscription is scoped to end
        // before they do and before the end is announced.
        engine::Subscription ticks;
        if (auto* watched = transaction.Get())
            ticks = watched->OnFinishedTick.Add([&total, &idle](int32_t tick) {
                // Each tick restarts the quiet time: with a limit of 3, ticks at 0 and 2 seconds
                // end the watch at about 5.
                idle = 0.f;
                total += tick;
                OnAnyTransactionTick.Invoke(tick);
            });
        while (idle < transactionEndTimer) {
            co_await engine::NextFrame{};
            idle += engine::Time::DeltaTime();
        }
    }
    OnAnyTransactionEnded.Invoke(total, currencyName, transactionTag);
    // Removed after the event, so a handler that restarts the same transaction during it is
    // ignored.
    std::erase_if(currentlyRunningTransactions,
                  [&](const engine::Ref<VisualTransactionVariation>& r) { return r.Get() == transaction.Get(); });
}

}  // namespace Quenlo::Bank

ENGINE_REGISTER_TYPE(Quenlo::Bank::TransactionMonitor, "Quenlo.Bank.TransactionMonitor", engine::Behaviour)
