#pragma once
// A fixed-capacity map from connection id to a small integer, cleared and
// refilled on every pass without allocating. Ids are arbitrary ints (a
// damaged file can hold any value), so this is an open-addressing table.
#include <array>
#include <cstdint>

namespace ampelora {

class IdIndex {
public:
    static constexpr int kCapacity = 8192;  // power of two, more than twice the ids of a pass
    static constexpr int kMissing = -1;

    void clear() {
        for (int s = 0; s < used_count_; ++s) keys_used_[used_slots_[s]] = 0;
        used_count_ = 0;
    }

    // Keeps the first value stored for an id. Returns false when full.
    bool insert_first(int id, int value) { return store(id, value, false); }

    // Stores the value, replacing an earlier one. Returns false when full.
    bool set(int id, int value) { return store(id, value, true); }

    int find(int id) const {
        int s = slot(id);
        while (keys_used_[s]) {
            if (keys_[s] == id) return values_[s];
            s = (s + 1) & (kCapacity - 1);
        }
        return kMissing;
    }

private:
    bool store(int id, int value, bool replace) {
        int s = slot(id);
        while (keys_used_[s]) {
            if (keys_[s] == id) {
                if (replace) values_[s] = value;
                return true;
            }
            s = (s + 1) & (kCapacity - 1);
        }
        if (used_count_ >= kCapacity / 2) return false;
        keys_used_[s] = 1;
        keys_[s] = id;
        values_[s] = value;
        used_slots_[used_count_++] = s;
        return true;
    }

    static int slot(int id) {
        std::uint32_t h = static_cast<std::uint32_t>(id) * 2654435761u;
        return static_cast<int>(h >> 19) & (kCapacity - 1);
    }

    std::array<int, kCapacity> keys_{};
    std::array<int, kCapacity> values_{};
    std::array<unsigned char, kCapacity> keys_used_{};
    std::array<int, kCapacity / 2> used_slots_{};
    int used_count_ = 0;
};

}  // namespace ampelora
