#pragma once
// Items (rows or columns) kept in doubly linked lists by their entry count,
// for a Markowitz pivot search that looks at the sparsest ones first.
#include <vector>

namespace ampelora {

struct CountBuckets {
    std::vector<int> head, next, prev, count;

    void reset(int items, int counts) {
        head.assign(static_cast<std::size_t>(counts), -1);
        next.assign(static_cast<std::size_t>(items), -1);
        prev.assign(static_cast<std::size_t>(items), -1);
        count.assign(static_cast<std::size_t>(items), 0);
    }
    void insert(int item, int c) {
        count[item] = c;
        prev[item] = -1;
        next[item] = head[c];
        if (head[c] >= 0) prev[head[c]] = item;
        head[c] = item;
    }
    void remove(int item) {
        if (prev[item] >= 0)
            next[prev[item]] = next[item];
        else
            head[count[item]] = next[item];
        if (next[item] >= 0) prev[next[item]] = prev[item];
    }
    void move(int item, int c) {
        remove(item);
        insert(item, c);
    }
};

}  // namespace ampelora
