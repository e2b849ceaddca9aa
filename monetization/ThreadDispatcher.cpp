#include "monetization/ThreadDispatcher.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "monetization/AdConstants.h"
#include "monetization/MonetizationLogger.h"
#include "services/ServiceRegistry.h"
#include "services/analytics/IAppAnalytics.h"

namespace game {

void ThreadDispatcher::Reflect(engine::TypeBuilder<ThreadDispatcher>&) {}
ENGINE_REGISTER_COMPONENT(ThreadDispatcher);

namespace {

engine::StaticReset g_reset([] { ThreadDispatcher::ResetForNewEngine(); });

// Set on the main thread while it drains: what it posts then is a follower of the running drain.
thread_local bool t_draining = false;

}  // namespace

// Nodes come in slabs that each posting thread fills in order, so a post allocates nothing most of
// the time; a slab goes once the drain has taken each of its nodes (and its thread is done with it).
struct ThreadDispatcher::ActionQueue::Slab {
    static constexpr int kNodes = 128;
    alignas(64) std::atomic<int> outstanding{kNodes};
    Node nodes[kNodes];

    // Gives back n nodes; the last one back frees the slab.
    void Release(int n) {
        if (outstanding.fetch_sub(n, std::memory_order_acq_rel) == n) delete this;
    }
};

ThreadDispatcher::ActionQueue::Node* ThreadDispatcher::ActionQueue::NewNode(Action action) {
    struct Cursor {
        Slab* slab = nullptr;
        int used = Slab::kNodes;
        ~Cursor() {
            if (slab && used < Slab::kNodes) slab->Release(Slab::kNodes - used);
        }
    };
    thread_local Cursor cursor;
    if (cursor.used == Slab::kNodes) {
        cursor.slab = new Slab;
        cursor.used = 0;
        for (Node& n : cursor.slab->nodes) n.slab = cursor.slab;
    }
    Node* node = &cursor.slab->nodes[cursor.used++];
    node->action = std::move(action);
    return node;
}

void ThreadDispatcher::ActionQueue::Release(Node* node) { node->slab->Release(1); }
void ThreadDispatcher::ActionQueue::Release(Slab* slab, int nodes) { slab->Release(nodes); }

ThreadDispatcher::ActionQueue::~ActionQueue() { DropAll(); }

void ThreadDispatcher::ActionQueue::DropAll() {
    for (Node* n = TakeAll(); n;) {
        Node* next = n->next;
        n->action = nullptr;
        Release(n);
        n = next;
    }
}

void ThreadDispatcher::ActionQueue::Push(Action action) {
    Node* node = NewNode(std::move(action));
    // The successful exchange orders every post. The poster writes only its own node, so the
    // drain never finds a post half linked.
    Node* top = top_.load(std::memory_order_relaxed);
    do {
        node->next = top;
    } while (!top_.compare_exchange_weak(top, node, std::memory_order_release, std::memory_order_relaxed));
}

ThreadDispatcher::ActionQueue::Node* ThreadDispatcher::ActionQueue::TakeAll() {
    Node* n = top_.exchange(nullptr, std::memory_order_acquire);
    Node* oldest = nullptr;
    while (n) {
        Node* next = n->next;
        n->next = oldest;
        oldest = n;
        n = next;
    }
    return oldest;
}

std::size_t ThreadDispatcher::ActionQueue::Count() const {
    std::size_t n = 0;
    for (const Node* p = top_.load(std::memory_order_acquire); p; p = p->next) ++n;
    return n;
}

ThreadDispatcher::ActionQueue& ThreadDispatcher::adEventsQueue() {
    static ActionQueue queue;
    return queue;
}

void ThreadDispatcher::ResetForNewEngine() {
    ActionQueue& q = adEventsQueue();
    q.DropAll();
    followers_.clear();
    adEventsQueueEmpty = q.Empty();
    isInitialized_ = false;
}

void ThreadDispatcher::Initialize() {
    if (isInitialized_) return;
    isInitialized_ = true;
    auto* go = engine::GameObject::Create("Thread Dispatcher");
    go->AddComponent<ThreadDispatcher>();
    // The engine has no hide-and-don't-save flags; nothing saves scene objects back to content,
    // so surviving scene changes is what is left to ask for.
    engine::DontDestroyOnLoad(go);
}

void ThreadDispatcher::Enqueue(Action action) {
    if (t_draining) {
        followers_.push_back(std::move(action));
        return;
    }
    adEventsQueue().Push(std::move(action));
    // Written only when it changes, so posters mostly just read its cache line. Pairs with the
    // drain, which sets the flag before it takes its end mark.
    if (adEventsQueueEmpty.load()) adEventsQueueEmpty.store(false);
}

bool ThreadDispatcher::isInitialized() { return isInitialized_; }

std::size_t ThreadDispatcher::PendingCount() { return adEventsQueue().Count() + followers_.size(); }

void ThreadDispatcher::LateUpdate() { Drain(); }

void ThreadDispatcher::OnDisable() { isInitialized_ = false; }

void ThreadDispatcher::Drain() {
    // One atomic load per frame while nothing was posted.
    if (adEventsQueueEmpty) return;
    ActionQueue& q = adEventsQueue();
    // Set before the list is taken: a post the taking misses clears the flag again afterwards.
    adEventsQueueEmpty = true;
    ActionQueue::Node* n = q.TakeAll();
    t_draining = true;
    // Nodes go back to their slabs a run at a time: one count per run of a poster's posts.
    ActionQueue::Slab* slab = nullptr;
    int taken = 0;
    while (n) {
        ActionQueue::Node* next = n->next;
        Run(n->action);
        if (n->slab != slab) {
            if (slab) ActionQueue::Release(slab, taken);
            slab = n->slab;
            taken = 0;
        }
        ++taken;
        n = next;
    }
    if (slab) ActionQueue::Release(slab, taken);
    for (std::size_t i = 0; i < followers_.size(); ++i) {
        Action follower = std::move(followers_[i]);  // the vector may grow while it runs
        Run(follower);
    }
    followers_.clear();
    t_draining = false;
}

void ThreadDispatcher::Run(Action& action) {
    if (!action) return;
    try {
        action();
    } catch (...) {
        Report(std::current_exception());
    }
    action = nullptr;  // what it captured dies now, still inside the drain
}

void ThreadDispatcher::Report(std::exception_ptr error) {
    if (AdConstants::UseLogs()) {
        const std::string what = engine::Debug::Describe(error);
        MonetizationLogger::LogException("Dispatcher : Message = " + what, error);
        return;
    }
    if (auto analytics = platform::ServiceRegistry::Get<platform::IAppAnalytics>())
        analytics->ReportError(error, "Dispatcher");
}

}  // namespace game
