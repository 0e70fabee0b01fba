// Trial-deletion cycle collector over the tracked containers.
#include "runtime/gc.h"

#include <vector>

#include "runtime/heap.h"

namespace rt {

namespace {
struct TrackedList {
    HeapObj* head = nullptr;
    size_t count = 0;
};
TrackedList& tracked() {
    static TrackedList list;
    return list;
}
}  // namespace

void gcTrack(HeapObj* h) {
    if (h->gcTracked) return;
    TrackedList& l = tracked();
    h->gcTracked = true;
    h->gcPrev = nullptr;
    h->gcNext = l.head;
    if (l.head) l.head->gcPrev = h;
    l.head = h;
    ++l.count;
}

void gcUntrack(HeapObj* h) {
    if (!h->gcTracked) return;
    TrackedList& l = tracked();
    if (h->gcPrev) h->gcPrev->gcNext = h->gcNext; else l.head = h->gcNext;
    if (h->gcNext) h->gcNext->gcPrev = h->gcPrev;
    h->gcPrev = h->gcNext = nullptr;
    h->gcTracked = false;
    --l.count;
}

size_t gcTrackedCount() { return tracked().count; }

size_t gcCollect() {
    std::vector<HeapObj*> all;
    all.reserve(tracked().count);
    for (HeapObj* h = tracked().head; h; h = h->gcNext) all.push_back(h);

    // 1. Start from the real counts, 2. subtract references held by tracked cells.
    for (HeapObj* h : all) h->gcRefs = static_cast<int32_t>(h->refs());
    for (HeapObj* h : all)
        h->forEachChild([](HeapObj* c, void*) { if (c->gcTracked) --c->gcRefs; }, nullptr);

    // 3. Cells still counted are held from outside: mark all they reach (gcRefs = -1).
    std::vector<HeapObj*> work;
    for (HeapObj* h : all)
        if (h->gcRefs > 0) work.push_back(h);
    for (HeapObj* h : work) h->gcRefs = -1;
    while (!work.empty()) {
        HeapObj* h = work.back();
        work.pop_back();
        h->forEachChild([](HeapObj* c, void* ctx) {
            if (c->gcTracked && c->gcRefs != -1) {
                c->gcRefs = -1;
                static_cast<std::vector<HeapObj*>*>(ctx)->push_back(c);
            }
        }, &work);
    }

    // 4. The rest is garbage: keep each alive while cutting its references, then let go.
    std::vector<HeapObj*> garbage;
    for (HeapObj* h : all)
        if (h->gcRefs != -1) garbage.push_back(h);
    for (HeapObj* h : garbage) h->retain();
    for (HeapObj* h : garbage) h->clearChildren();
    for (HeapObj* h : garbage) h->release();
    return garbage.size();
}

}  // namespace rt
