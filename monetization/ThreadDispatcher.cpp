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

void ThreadDispatcher::ActionQueue::Release(Node* node) {
    if (node->slab)
        node->slab->Release(1);
    else
        delete node;
}

ThreadDispatcher::ActionQueue::ActionQueue() : tail_(new Node), head_(tail_.load()) {}

ThreadDispatcher::ActionQueue::~ActionQueue() {
    for (Node* n = head_; n;) {
        Node* next = n->next.load();
        n->action = nullptr;
        Release(n);
        n = next;
    }
}

void ThreadDispatcher::ActionQueue::Push(Action action) {
    Node* node = NewNode(std::move(action));
    // The exchange orders every post; the link to it follows at once. Between the two the drain
    // sees the list end early and leaves the rest to the next drain.
    Node* previous = tail_.exchange(node, std::memory_order_acq_rel);
    previous->next.store(node, std::memory_order_release);
}

bool ThreadDispatcher::ActionQueue::Pop(const void* last, Action* out) {
    if (head_ == last) return false;
    Node* next = head_->next.load(std::memory_order_acquire);
    if (!next) return false;
    *out = std::move(next->action);
    next->action = nullptr;
    Release(head_);
    head_ = next;
    return true;
}

std::size_t ThreadDispatcher::ActionQueue::Count() const {
    std::size_t n = 0;
    for (Node* p = head_->next.load(std::memory_order_acquire); p;
         p = p->next.load(std::memory_order_acquire))
        ++n;
    return n;
}

ThreadDispatcher::ActionQueue& ThreadDispatcher::adEventsQueue() {
    static ActionQueue queue;
    return queue;
}

void ThreadDispatcher::ResetForNewEngine() {
    ActionQueue& q = adEventsQueue();
    Action dropped;
    while (q.Pop(q.Last(), &dropped)) dropped = nullptr;
    followers_.clear();
    adEventsQueueEmpty = q.At(q.Last());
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
    // Set before the end mark is read: a post the mark misses clears the flag again afterwards.
    adEventsQueueEmpty = true;
    const void* last = q.Last();
    t_draining = true;
    Action action;
    while (q.Pop(last, &action)) Run(action);
    // A poster between its exchange and its link: the rest waits for the next drain.
    if (!q.At(last)) adEventsQueueEmpty = false;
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
