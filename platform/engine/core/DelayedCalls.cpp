/*
 * Keeps delayed calls in request order and runs those that are due on each RunDue. Cancelling only
 * marks an entry, and the marked ones are erased at the end of RunDue. The owner's invokeCount_
 * follows its live entries, so lookups for an owner without calls return at once.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/Time.h"

namespace engine {

void DelayedCalls::Add(Component* owner, std::string_view name, double due, float rate, std::function<void()> fn) {
    calls_.push_back(Entry{Ref<Component>(owner), owner, std::string(name), due, rate, std::move(fn), false, ++seq_});
    if (owner) ++owner->invokeCount_;
}

void DelayedCalls::Drop(Entry& e) {
    e.cancelled = true;
    if (Component* owner = e.owner.get()) --owner->invokeCount_;
}

void DelayedCalls::Cancel(const Component* owner, std::string_view name, bool all) {
    if (!owner || owner->invokeCount_ == 0) return;
    for (auto& e : calls_)
        if (!e.cancelled && e.ownerKey == owner && (all || e.name == name)) Drop(e);
}

bool DelayedCalls::IsPending(const Component* owner, std::string_view name, bool any) const {
    if (!owner || owner->invokeCount_ == 0) return false;
    for (auto& e : calls_)
        if (!e.cancelled && e.ownerKey == owner && e.owner && (any || e.name == name)) return true;
    return false;
}

void DelayedCalls::RunDue(double gameTime) {
    if (calls_.empty()) return;
    // Holds times and numbers instead of pointers, because a running call may add entries and move
    // the whole vector.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (auto& e : calls_)
        if (!e.cancelled && e.due <= gameTime + kTimeEpsilon) due.emplace_back(e.due, e.seq);
    std::sort(due.begin(), due.end());
    for (auto& [when, seq] : due) {
        // Calls added by a running call land at the end, so seq order holds and a search finds it.
        auto it = std::lower_bound(calls_.begin(), calls_.end(), seq,
                                   [](const Entry& e, std::uint64_t s) { return e.seq < s; });
        if (it == calls_.end() || it->seq != seq || it->cancelled) continue;
        if (!it->owner) {
            it->cancelled = true;
            continue;
        }
        // Copied out for the same reason: the entry may have moved by the time the call returns.
        std::function<void()> fn = it->fn;
        const std::string what = "Invoke '" + it->name + "'";
        const GameObject* go = it->owner->gameObject();
        // Settled before the call, so a one-time call no longer counts as pending while it runs. A
        // repeating one due at 2.0 with rate 0.5 moves to 2.5, and runs at most once per RunDue
        // even when it is further behind.
        if (it->rate < 0.0f)
            Drop(*it);
        else
            it->due += std::max(it->rate, 1e-4f);
        CallGuarded(go, what, fn);
    }
    std::erase_if(calls_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
