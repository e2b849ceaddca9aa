#pragma once
// The world's records of one kind, found by id in constant time and walked in id order (creation order, so
// every pass runs in the same order on every run). Slot i holds the record whose id is i; ids are never
// reused, so a destroyed record's slot stays empty and a stale id finds nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::physics_detail {

template <class Record, class Id>
class RecordTable {
public:
    Id NextId() const { return Id{static_cast<std::uint32_t>(slots_.size())}; }

    // Takes a record made for NextId().
    Record& Add(std::unique_ptr<Record> record) {
        Record* r = record.get();
        live_.push_back({static_cast<std::uint32_t>(slots_.size()), r});
        slots_.push_back(std::move(record));
        return *r;
    }

    bool Empty() const { return live_.size() == dead_; }

    Record* Find(Id id) const { return id.value < slots_.size() ? slots_[id.value].get() : nullptr; }

    // Not while a ForEach runs.
    void Erase(Id id) {
        if (!Find(id)) return;
        auto it = std::lower_bound(live_.begin(), live_.end(), id.value,
                                   [](const Entry& e, std::uint32_t v) { return e.id < v; });
        it->record = nullptr;
        slots_[id.value].reset();
        // Dropped entries are swept out once they make up half the list, so an erase costs O(1) amortised.
        if (++dead_ * 2 > live_.size()) {
            std::erase_if(live_, [](const Entry& e) { return e.record == nullptr; });
            dead_ = 0;
        }
    }

    // Every live record, in id order.
    template <class F>
    void ForEach(F&& f) const {
        for (const Entry& e : live_)
            if (e.record) f(*e.record);
    }

private:
    struct Entry {
        std::uint32_t id;
        Record* record;
    };
    std::vector<std::unique_ptr<Record>> slots_ = std::vector<std::unique_ptr<Record>>(1);  // id 0 is none
    std::vector<Entry> live_;
    std::size_t dead_ = 0;
};

}  // namespace engine::physics_detail
