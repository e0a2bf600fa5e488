#pragma once
// Heap calls made by the benchmark binary: C++ `operator new` and the C
// allocator underneath it (which GMP and Qt also use).

namespace ampelora {

struct HeapCalls {
    long news = 0;
    long mallocs = 0;  // malloc, calloc, realloc and the aligned forms
};

HeapCalls heap_calls();

}  // namespace ampelora
