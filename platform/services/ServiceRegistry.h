#pragma once
// Service locator for the outside SDKs and packages: the game finds each one by its interface type.
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <typeindex>
#include <vector>

namespace platform {

class ServiceRegistry {
public:
    // Replaces the service of interface I; a null pointer removes it.
    template <class I>
    static void Provide(std::shared_ptr<I> service) {
        std::shared_ptr<void> previous;  // released outside the lock: its destructor may use the registry
        {
            std::unique_lock lock(Mutex());
            auto& slot = Services()[std::type_index(typeid(I))];
            previous = std::move(slot);
            slot = std::move(service);
            if (!slot) Services().erase(std::type_index(typeid(I)));
        }
    }

    // The service of interface I, or nullptr when none was provided. Callable from any thread.
    template <class I>
    static std::shared_ptr<I> Get() {
        std::shared_lock lock(Mutex());
        auto it = Services().find(std::type_index(typeid(I)));
        if (it == Services().end()) return nullptr;
        return std::static_pointer_cast<I>(it->second);
    }

    // Forgets every service (a new engine or test starts clean).
    static void Reset() {
        std::vector<std::shared_ptr<void>> previous;  // released outside the lock, as in Provide
        {
            std::unique_lock lock(Mutex());
            for (auto& entry : Services()) previous.push_back(std::move(entry.second));
            Services().clear();
        }
    }

private:
    static std::shared_mutex& Mutex() {
        static std::shared_mutex mutex;
        return mutex;
    }
    static std::map<std::type_index, std::shared_ptr<void>>& Services() {
        static std::map<std::type_index, std::shared_ptr<void>> services;
        return services;
    }
};

}  // namespace platform
