// The arena every tree node, symbol and list of one compilation lives in:
// nodes are allocated by bumping a pointer and freed all at once with the
// arena, so nodes hold only trivially destructible members (spans, views).
#pragma once

#include <memory_resource>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace compiler {

class Arena {
public:
    Arena() : resource_(64 * 1024) {}
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    template <typename T, typename... Args>
    T* make(Args&&... args) {
        static_assert(std::is_trivially_destructible_v<T>, "arena nodes are never destroyed");
        void* p = resource_.allocate(sizeof(T), alignof(T));
        return new (p) T{std::forward<Args>(args)...};
    }

    // A copy of the items, owned by the arena.
    template <typename T>
    std::span<T> copy(const std::vector<T>& items) {
        static_assert(std::is_trivially_destructible_v<T>, "arena nodes are never destroyed");
        if (items.empty()) return {};
        T* p = static_cast<T*>(resource_.allocate(sizeof(T) * items.size(), alignof(T)));
        for (size_t i = 0; i < items.size(); ++i) new (p + i) T(items[i]);
        return {p, items.size()};
    }

private:
    std::pmr::monotonic_buffer_resource resource_;
};

}  // namespace compiler
